#pragma once

#include <QJsonObject>
#include <QList>

#include <memory>

class QObject;

/// One node of a configuration item. An item keeps its values in its first child.
class KQvdcombData
{
public:
    using Pointer = std::shared_ptr<const KQvdcombData>;

    explicit KQvdcombData(QJsonObject values, QList<Pointer> children = {});

    /// An item whose only child holds the values.
    static Pointer makeItem(const QJsonObject& values);

    const QList<Pointer>& childsData() const { return m_children; }
    const QJsonObject& valueMap() const { return m_values; }
    QJsonValue jsonValue() const { return m_values; }

private:
    QJsonObject m_values;
    QList<Pointer> m_children;
};

/// The host's cloud configuration service; GUI thread only. Slots are given in SLOT() form.
class KQvdcomb
{
public:
    virtual ~KQvdcomb() = default;

    static KQvdcomb* getInstance();

    /// Null when there is no such item. Item ids are unique across groups.
    virtual KQvdcombData::Pointer getData(qint64 id) const = 0;
    KQvdcombData::Pointer getData([[maybe_unused]] qint64 group, qint64 id) const
    {
        return getData(id);
    }

    /// Calls `slot(qint64 group, qint64 id)` whenever the item changes.
    virtual void addWatch(qint64 group, qint64 id, QObject* receiver, const char* slot) = 0;

    virtual bool hasInitFinished() const = 0;
    virtual void addInitFinishedWatch(QObject* receiver, const char* slot) = 0;
};
