#pragma once

#include <functional>

class QObject;

/// Calls back whenever the skin changes, while the receiver lives. Without a manager it never does.
void connectSkinChange(const QObject* receiver, std::function<void()> onChange);
