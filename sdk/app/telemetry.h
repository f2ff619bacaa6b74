#pragma once

#include <QMap>
#include <QString>

/// The host's usage-data collector; called from any thread.
class KDcInfoC
{
public:
    using Fields = QMap<QString, QString>;

    virtual ~KDcInfoC() = default;
    virtual void postGeneralEvent(const QString& event, const Fields& fields, int category,
                                  int priority, int count) = 0;
};

struct KMachineIdentity
{
    QString deviceId;
    QString installationId;
    QString distribution;
    QString version;
};

/// The machine identity of the running host; every text is empty without one.
namespace KDcInfoCDetail {
QString getHdid2();
QString getHdid3();
QString getGuid();
QString getMC();
QString getVersion();
} // namespace KDcInfoCDetail
