#include "tests/support/fake_cloud_config.h"

namespace Testing {

void FakeCloudConfig::set(qint64 id, const QJsonObject& values)
{
    setItem(id, KQvdcombData::makeItem(values));
}

void FakeCloudConfig::setItem(qint64 id, const KQvdcombData::Pointer& item)
{
    m_items[id] = item;
    if (m_watchedGroups.contains(id))
        emit watchedItemChanged(m_watchedGroups[id], id);
}

void FakeCloudConfig::finishInit()
{
    m_initFinished = true;
    emit initFinished();
}

void FakeCloudConfig::addWatch(qint64 group, qint64 id, QObject* receiver, const char* slot)
{
    m_watchedGroups[id] = group;
    connect(this, SIGNAL(watchedItemChanged(qint64, qint64)), receiver, slot, Qt::UniqueConnection);
}

void FakeCloudConfig::addInitFinishedWatch(QObject* receiver, const char* slot)
{
    connect(this, SIGNAL(initFinished()), receiver, slot);
}

} // namespace Testing
