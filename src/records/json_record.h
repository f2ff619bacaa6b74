#pragma once

#include "records/json_fields.h"
#include "records/json_text.h"

/// Whole records to and from JSON. Nothing here throws, whatever the text.
namespace JsonBinding {

/// Fields are stored as they are read, so a failure may leave the record partly changed.
template<typename Record>
bool read(Record&& record, const Json::Value& object)
{
    return object.isObject() && Reader::readMembers(object, record) == Outcome::Stored;
}

/// As read(), from UTF-8 text.
template<typename Record>
bool load(Record&& record, const std::string& text)
{
    Json::Value root;
    return parseJsonText(root, text) && read(record, root);
}

/// Replaces the whole record on success, and leaves it alone on failure.
template<typename Record>
bool loadQString(Record& record, const QString& text)
{
    Record fresh;
    if (!load(fresh, text.toStdString()))
        return false;
    record = std::move(fresh);
    return true;
}

Json::Value toJson(const auto& record)
{
    return Writer::write(record);
}

std::string toJsonString(const auto& record)
{
    return jsonValueToText(toJson(record));
}

QString toQString(const auto& record)
{
    return QString::fromStdString(toJsonString(record));
}

} // namespace JsonBinding

/// Gives a record that travels as a text of its own the functions above as members.
template<typename Record>
struct JsonRecord
{
    bool read(const Json::Value& object) { return JsonBinding::read(self(), object); }
    bool load(const std::string& text) { return JsonBinding::load(self(), text); }
    bool loadQString(const QString& text) { return JsonBinding::loadQString(self(), text); }

    Json::Value toJson() const { return JsonBinding::toJson(self()); }
    std::string toJsonString() const { return JsonBinding::toJsonString(self()); }
    QString toQString() const { return JsonBinding::toQString(self()); }

    bool operator==(const JsonRecord&) const = default;

private:
    Record& self() { return static_cast<Record&>(*this); }
    const Record& self() const { return static_cast<const Record&>(*this); }
};
