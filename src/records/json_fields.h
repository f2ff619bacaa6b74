#pragma once

#include <QList>
#include <QString>

#include <json/value.h>

#include <string>
#include <type_traits>

/// Ties records to JSON. A record names each of its fields once, in reading order, and that one
/// list drives every reader and writer:
///
///     static void describe(auto& fields, auto& self)
///     {
///         fields.required("code", self.code);
///         fields.optional("kind", lowWord(self.kind));
///     }
///
/// A field is a text (QString, or UTF-8 in a std::string), a bool, a 32- or 64-bit integer, an
/// enumeration, a described record, or a QList of texts, signed integers or records.
namespace JsonBinding {

template<typename Integer>
struct LowWord
{
    Integer& value;
};

/// Marks a field that takes any signed 64-bit number and keeps the bits it has room for.
template<typename Integer>
LowWord<Integer> lowWord(Integer& value)
{
    return {value};
}

template<typename Integer>
struct Clamped
{
    Integer& value;
};

/// Marks a field that takes any whole number, and the nearest value it can hold for one that lies
/// beyond its range.
template<typename Integer>
Clamped<Integer> clamped(Integer& value)
{
    return {value};
}

template<typename List>
struct EachKept
{
    List& list;
};

/// Marks a list of records in which one that does not read is kept all the same, with what could
/// be read of it, so that one bad element does not cost the others.
template<typename List>
EachKept<List> eachKept(List& list)
{
    return {list};
}

template<typename Form, typename Record>
struct InForm
{
    Record& record;

    static void describe(auto& fields, auto& self) { Form::describe(fields, self.record); }
};

/// Reads or writes a record by `Form::describe` in place of its own list of fields.
template<typename Form, typename Record>
InForm<Form, Record> inForm(Record& record)
{
    return {record};
}

enum class Outcome {
    Stored,
    Absent,  ///< Missing or of another JSON type: the field keeps its value.
    Invalid, ///< Out of range, or an impossible list element: the whole read fails.
};

Outcome readJsonField(const Json::Value& json, QString& field);
Outcome readJsonField(const Json::Value& json, std::string& field);
Outcome readJsonField(const Json::Value& json, bool& field);
Outcome readJsonField(const Json::Value& json, qint32& field);
Outcome readJsonField(const Json::Value& json, quint32& field);
Outcome readJsonField(const Json::Value& json, qint64& field);
Outcome readJsonField(const Json::Value& json, quint64& field);
Outcome readJsonField(const Json::Value& json, LowWord<qint64> field);
Outcome readJsonField(const Json::Value& json, Clamped<qint32> field);

/// List elements are converted more freely than members. False fails the whole read.
bool readJsonElement(const Json::Value& json, QString& element);
bool readJsonElement(const Json::Value& json, qint32& element);
bool readJsonElement(const Json::Value& json, qint64& element);

/// Reads the members of one object, and stops at the first required one that it cannot take.
class Reader
{
public:
    explicit Reader(const Json::Value& object)
        : m_object(object)
    {
    }

    void required(const char* key, auto&& field)
    {
        if (m_outcome == Outcome::Stored)
            m_outcome = read(m_object[key], field);
    }

    void optional(const char* key, auto&& field)
    {
        if (m_outcome == Outcome::Stored && read(m_object[key], field) == Outcome::Invalid)
            m_outcome = Outcome::Invalid;
    }

    /// Stored only when the object has every required member of the record.
    template<typename Record>
    static Outcome readMembers(const Json::Value& object, Record& record)
    {
        Reader reader(object);
        Record::describe(reader, record);
        return reader.m_outcome;
    }

private:
    template<typename Field>
    static Outcome read(const Json::Value& json, Field& field)
    {
        if constexpr (requires { readJsonField(json, field); }) {
            return readJsonField(json, field);
        } else if constexpr (std::is_enum_v<Field>) {
            return readAs<std::underlying_type_t<Field>>(json, field);
        } else if constexpr (requires { typename Field::value_type; }) {
            return readList(json, field);
        } else {
            if (!json.isObject())
                return Outcome::Absent;
            return readElement(json, field) ? Outcome::Stored : Outcome::Invalid;
        }
    }

    template<typename Integer>
    static Outcome read(const Json::Value& json, LowWord<Integer>& field)
    {
        qint64 number = 0;
        const Outcome outcome = readJsonField(json, lowWord(number));
        if (outcome == Outcome::Stored)
            field.value = static_cast<Integer>(number);
        return outcome;
    }

    template<typename List>
    static Outcome read(const Json::Value& json, EachKept<List>& field)
    {
        if (!json.isArray())
            return Outcome::Absent;
        field.list.clear();
        for (const Json::Value& item : json) {
            typename List::value_type element{};
            if (item.isObject())
                readMembers(item, element);
            field.list.push_back(element);
        }
        return Outcome::Stored;
    }

    template<typename Number, typename Enum>
    static Outcome readAs(const Json::Value& json, Enum& field)
    {
        Number number = 0;
        const Outcome outcome = readJsonField(json, number);
        if (outcome == Outcome::Stored)
            field = static_cast<Enum>(number);
        return outcome;
    }

    template<typename List>
    static Outcome readList(const Json::Value& json, List& list)
    {
        if (!json.isArray())
            return Outcome::Absent;
        list.clear();
        for (const Json::Value& item : json) {
            typename List::value_type element{};
            if (!readElement(item, element))
                return Outcome::Invalid;
            list.push_back(element);
        }
        return Outcome::Stored;
    }

    /// An inner record keeps what it read before a missing member, and the outer read goes on.
    template<typename Element>
    static bool readElement(const Json::Value& json, Element& element)
    {
        if constexpr (requires { readJsonElement(json, element); })
            return readJsonElement(json, element);
        else
            return json.isNull()
                   || (json.isObject() && readMembers(json, element) != Outcome::Invalid);
    }

    const Json::Value& m_object;
    Outcome m_outcome = Outcome::Stored;
};

/// Writes every field, whatever its value.
class Writer
{
public:
    void required(const char* key, const auto& field) { m_object[key] = write(field); }
    void optional(const char* key, const auto& field) { required(key, field); }

    template<typename Field>
    static Json::Value write(const Field& field)
    {
        if constexpr (std::is_enum_v<Field>) {
            return write(static_cast<std::underlying_type_t<Field>>(field));
        } else if constexpr (std::is_unsigned_v<Field>) {
            return Json::UInt64(field);
        } else if constexpr (std::is_integral_v<Field>) {
            return Json::Int64(field);
        } else if constexpr (requires { typename Field::value_type; }) {
            Json::Value array(Json::arrayValue);
            for (const auto& element : field)
                array.append(write(element));
            return array;
        } else {
            Writer writer;
            Field::describe(writer, field);
            return std::move(writer.m_object);
        }
    }

    template<typename Integer>
    static Json::Value write(const LowWord<Integer>& field)
    {
        return write(field.value);
    }

    template<typename Integer>
    static Json::Value write(const Clamped<Integer>& field)
    {
        return write(field.value);
    }

    template<typename List>
    static Json::Value write(const EachKept<List>& field)
    {
        return write(field.list);
    }

    static Json::Value write(bool flag) { return flag; }
    static Json::Value write(const std::string& text) { return text; }
    static Json::Value write(const QString& text) { return text.toStdString(); }

private:
    Json::Value m_object{Json::objectValue};
};

} // namespace JsonBinding
