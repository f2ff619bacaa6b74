#pragma once

#include "sdk/app/cloud_config.h"

namespace Host {

/// The cloud configuration, read once from a JSON file that maps item ids to their values.
class ConfigFile : public KQvdcomb
{
public:
    /// Without a path there are no items but the default of adding a device. Throws a StartError.
    explicit ConfigFile(const QString& path);

    bool allowsNearField() const;

    KQvdcombData::Pointer getData(qint64 id) const override;
    bool hasInitFinished() const override { return true; }

    // The items are there from the start and never change, so no watch would ever be called.
    void addWatch(qint64, qint64, QObject*, const char*) override {}
    void addInitFinishedWatch(QObject*, const char*) override {}

private:
    QJsonObject m_items;
};

} // namespace Host
