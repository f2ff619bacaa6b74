#pragma once

#include <QJsonObject>
#include <QStringList>

#include <optional>
#include <source_location>

/// Reads one item of the cloud configuration, and logs each value or why there is none under the
/// tag of the function that made it. GUI thread only.
class KConfigItem
{
public:
    enum class Status { Found, NoService, NoItem, NoChild, NoValues };

    struct Address
    {
        qint64 id = 0;
        std::optional<qint64> group;
    };

    /// What is logged when the item's values cannot be reached.
    struct FailureTexts
    {
        const char* noService;
        const char* noItem;
        const char* noChildren;
        const char* nullChild;
        const char* noValues; ///< Null for an item that may be empty.
    };

    KConfigItem(const Address& address, const FailureTexts& texts,
                std::source_location caller = std::source_location::current());

    Status status() const { return m_status; }
    explicit operator bool() const { return m_status == Status::Found; }

    /// Logs nothing.
    QJsonValue value(const QString& key) const { return m_values.value(key); }

    // Each is empty for a value that is missing or of another kind. The log names a value by its
    // key, unless it is given a name.
    std::optional<bool> flag(const QString& key, const QString& logName = {}) const;
    std::optional<int> truncated(const QString& key, const QString& logName = {}) const;
    std::optional<qint64> truncated64(const QString& key) const;
    std::optional<int> wholeNumber(const QString& key) const;
    QStringList texts(const QString& key) const;

    /// Toward zero; a number that does not fit becomes the nearest one that does.
    static qint64 truncate(double number);

private:
    Status fetch(const Address& address, const FailureTexts& texts);
    void log(const QString& text) const;

    template<typename Value>
    std::optional<Value> logged(const QString& name, std::optional<Value> value) const;

    const std::source_location m_caller;
    QJsonObject m_values;
    const Status m_status;
};
