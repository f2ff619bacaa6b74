/*
 * Brings a database file up to the tables, columns and indexes that the code relies on.
 * initTables() creates the missing tables and stops with false when one cannot be made, while a
 * failed column or index does not stop it. The flags m_hasOsType and m_hasClientIdIndex keep what
 * the file ended up with, and later steps choose by them.
 */
#include "store/database.h"

#include "manager/relvane_manager.h"
#include "store/tables.h"
#include "utils/log.h"

namespace KRelvane {

namespace {

constexpr char clientIdIndex[] = "msg_unique_client_id_index";

} // namespace

bool KDataBase::initTables()
{
    if (!hasTable(Tables::devices)
        && !m_db.createTable(Tables::devices, Tables::deviceDefinition()))
        return false;
    m_db.isFieldExists(Tables::devices, Tables::osTypeColumn.name, m_hasOsType);
    addOsTypeFieldToDeviceTable();

    if (!hasTable(Tables::messages)) {
        if (!m_db.createTable(Tables::messages, Tables::msgDefinition()))
            return false;
        // Reached only when the messages table was absent and has just been made, so an existing
        // history does not count as a new device.
        if (KRelvaneStatistics* statistics = KRelvaneMgr::statistics())
            statistics->setNewDevice(true);
    }
    tryCreateMsgRecordClientIdIndex();
    // Comes before createLookupIndexes(), because an index on a column that has yet to be added
    // would fail.
    upgradeMsgTable();
    createLookupIndexes();

    return hasTable(Tables::sequences)
           || m_db.createTable(Tables::sequences, Tables::sequenceDefinition);
}

bool KDataBase::isMsgRecordClientIdIndexExist() const
{
    KUtils::logInfo(QString("client id index exist: %1").arg(m_hasClientIdIndex),
                    "KRelvane::KDataBase::isMsgRecordClientIdIndexExist");
    return m_hasClientIdIndex;
}

bool KDataBase::hasTable(const QString& table)
{
    // A lookup that leaves this untouched counts as a missing table, so initTables() then tries to
    // create it.
    bool exists = false;
    m_db.isTableExist(table, exists);
    return exists;
}

void KDataBase::addOsTypeFieldToDeviceTable()
{
    if (m_hasOsType)
        return;
    const auto& [name, type, defaultValue] = Tables::osTypeColumn;
    m_hasOsType = m_db.addFieldToTable(Tables::devices, name, type, defaultValue);
    if (!m_hasOsType) {
        KUtils::logInfo(
            QString("Table: %1 fields: %2 add field failed:").arg(Tables::devices, name),
            "KRelvane::KDataBase::addOsTypeFieldToDeviceTable");
    }
}

bool KDataBase::tryCreateMsgRecordClientIdIndex()
{
    const QString tag = "KRelvane::KDataBase::tryCreateMsgRecordClientIdIndex";
    const QString isOurIndex = QString("type = 'index' AND name = '%1' AND tbl_name = '%2'")
                                   .arg(clientIdIndex, Tables::messages);
    int count = 0;
    m_hasClientIdIndex = m_db.getCount("sqlite_master", count, isOurIndex) && count > 0;
    if (m_hasClientIdIndex) {
        KUtils::logInfo("client id index exist: 1", tag);
        return true;
    }

    // This fails for good on an old file in which several rows share the client id 0.
    m_hasClientIdIndex = m_db.execDML(
        QString("CREATE UNIQUE INDEX %1 ON %2(client_id)").arg(clientIdIndex, Tables::messages));
    KUtils::logInfo(QString("client id created successfully: %1").arg(m_hasClientIdIndex), tag);
    return m_hasClientIdIndex;
}

void KDataBase::upgradeMsgTable()
{
    for (const auto& [name, type, defaultValue] : Tables::addedMsgColumns()) {
        bool exists = false;
        // Both conditions matter: a probe that fails says nothing about the column, so the table
        // is then left alone.
        if (m_db.isFieldExists(Tables::messages, name, exists) && !exists)
            m_db.addFieldToTable(Tables::messages, name, type, defaultValue);
    }
}

/// With these, neither an incoming message nor a page of history reads the whole table.
void KDataBase::createLookupIndexes()
{
    const auto create = [this](const QString& name, const QString& key) {
        m_db.execDML(
            QString("CREATE INDEX IF NOT EXISTS %1 ON %2%3").arg(name, Tables::messages, key));
    };
    create("msg_multi_client_id_index", "(multi_clientid)");
    create("msg_server_id_index", "(server_id)");
    // SQLite uses a partial index only for a query whose own condition implies the index's, hence
    // the shared Tables::visible.
    create("msg_visible_index", QString("(view, msg_id) WHERE ") + Tables::visible);
    create("msg_ext_info_index", "(msg_id) WHERE ext_info != ''");
    // The unique index already serves lookups by client id. Where it could not be made, say
    // because two rows hold 0, a plain index accepts the duplicates.
    if (!m_hasClientIdIndex)
        create("msg_client_id_index", "(client_id)");
}

} // namespace KRelvane
