#pragma once

#include "records/msg.h"

#include <QJsonObject>

/// A message as the main page sees it.
QJsonObject msgToPageJson(const KRelvane::Msg::KMsg& msg);
