#pragma once

#include "sdk/app/cloud_config.h"

#include <QHash>
#include <QObject>

namespace Testing {

/// A configuration service without items, until the test sets some.
class FakeCloudConfig : public QObject, public KQvdcomb
{
    Q_OBJECT

public:
    /// Sets an item and tells its watchers.
    void set(qint64 id, const QJsonObject& values);
    void setItem(qint64 id, const KQvdcombData::Pointer& item);

    /// The service starts out initialised.
    void beginInit() { m_initFinished = false; }
    void finishInit();

    KQvdcombData::Pointer getData(qint64 id) const override { return m_items.value(id); }
    void addWatch(qint64 group, qint64 id, QObject* receiver, const char* slot) override;
    bool hasInitFinished() const override { return m_initFinished; }
    void addInitFinishedWatch(QObject* receiver, const char* slot) override;

signals:
    void watchedItemChanged(qint64 group, qint64 id);
    void initFinished();

private:
    QHash<qint64, KQvdcombData::Pointer> m_items;
    QHash<qint64, qint64> m_watchedGroups;
    bool m_initFinished = true;
};

} // namespace Testing
