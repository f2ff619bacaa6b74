#pragma once

#include <json/value.h>

#include <string>

class QJsonValue;

/// Compact text: no blanks, no line feed at the end, members ordered by key.
std::string jsonValueToText(const Json::Value& value);

/// False when the text is not JSON or is nested too deeply. Comments are accepted.
bool parseJsonText(Json::Value& value, const std::string& text);

/// Every number becomes a double, as the pages see it.
QJsonValue jsonValueToQJson(const Json::Value& value);
