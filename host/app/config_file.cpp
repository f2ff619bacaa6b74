/*
 * Loads the configuration when constructed and refuses a malformed file with a StartError, so that
 * later lookups need no error handling. An id that the file lacks gives null, except for one with
 * a built-in default.
 */
#include "host/app/config_file.h"

#include "host/app/start_error.h"

#include <QFile>
#include <QJsonDocument>

namespace Host {

namespace {

constexpr qint64 addMobileDeviceItem = 12353;

} // namespace

ConfigFile::ConfigFile(const QString& path)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QFile::ReadOnly))
        throw StartError(
            QString("Cannot read %1: %2; check --config.").arg(path, file.errorString()));

    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    m_items = document.object();
    const auto isItem = [this](const QString& id) {
        // Keys such as "abc", "0" or "-5" fail, and so does {"2047": true}, whose value is no
        // object.
        return id.toLongLong() > 0 && m_items.value(id).isObject();
    };
    // Both tests are needed: text that is not an object leaves no items, and all_of is true for
    // none. A file holding {} is accepted.
    if (!document.isObject() || !std::ranges::all_of(m_items.keys(), isItem))
        throw StartError(QString("%1 must be JSON that maps item ids to values, such as "
                                 R"({"2047": {"relvane_nearfield_switch": false}}.)")
                             .arg(path));
}

bool ConfigFile::allowsNearField() const
{
    // A missing item, a missing switch or a value that is not a boolean all count as allowed.
    return m_items["2047"]["relvane_nearfield_switch"].toBool(true);
}

KQvdcombData::Pointer ConfigFile::getData(qint64 id) const
{
    const QJsonValue item = m_items[QString::number(id)];
    // An item in the file replaces the default below entirely, even when it is empty.
    if (item.isObject())
        return KQvdcombData::makeItem(item.toObject());
    // The suite's own dialog for adding a device is there unless the file switches it off.
    if (id == addMobileDeviceItem)
        return KQvdcombData::makeItem({{"relvane_addMobileDevice_emergency_switch", true}});
    return nullptr;
}

} // namespace Host
