#include "store/database.h"

#include "store/tables.h"

namespace KRelvane {

bool KDataBase::open(const QString& path)
{
    return m_db.open(path, false);
}

void KDataBase::close()
{
    m_db.close();
}

QString KDataBase::takeError()
{
    return m_db.takeError();
}

bool KDataBase::isUnreadable() const
{
    return m_db.isUnreadable();
}

bool KDataBase::replaceDevices(const Devices& devices)
{
    QStringList rows;
    for (const Device::KDeviceInfo& device : devices)
        rows.append(Tables::deviceValues(device, m_hasOsType));
    return m_db.replaceItems(Tables::devices, Tables::deviceColumns(m_hasOsType), rows);
}

std::optional<KDataBase::Devices> KDataBase::selectDevices()
{
    zvolite::KDBQuery query;
    if (!m_db.getItems(Tables::devices, query))
        return std::nullopt;
    return query.readAll(Tables::readDevice);
}

bool KDataBase::replaceMsgs(const Msgs& msgs)
{
    QStringList rows;
    for (const Msg::KMsg& msg : msgs)
        rows.append(Tables::msgValues(msg));
    return m_db.replaceItems(Tables::messages, Tables::msgColumns(), rows);
}

bool KDataBase::updateMsgs(const QString& assignments, const QString& condition)
{
    return m_db.updateItem(Tables::messages, assignments, condition);
}

std::optional<KDataBase::Msgs> KDataBase::selectMsgs(const QString& condition, const QString& tail)
{
    zvolite::KDBQuery query;
    if (!m_db.getItems(Tables::messages, query, condition, tail))
        return std::nullopt;
    return query.readAll(Tables::readMsg);
}

std::optional<int> KDataBase::countMsgs(const QString& condition)
{
    int count = 0;
    if (!m_db.getCount(Tables::messages, count, condition))
        return std::nullopt;
    return count;
}

std::optional<QList<qint64>> KDataBase::selectMsgIds()
{
    zvolite::KDBQuery query;
    if (!m_db.execQuery(QString("SELECT msg_id FROM %1").arg(Tables::messages), query))
        return std::nullopt;
    return query.readAll([](const zvolite::KDBQuery& row) { return row.getInt64Field("msg_id"); });
}

std::optional<qint64> KDataBase::largestInMsgs(const char* column, const QString& condition)
{
    zvolite::KDBQuery query;
    const QString sql = QString("SELECT MAX(%1) AS largest FROM %2 WHERE %3")
                            .arg(column, Tables::messages, condition);
    if (!m_db.execQuery(sql, query))
        return std::nullopt;
    return query.getInt64Field("largest");
}

} // namespace KRelvane
