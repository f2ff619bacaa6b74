#pragma once

#include <QString>

/// The addresses of the suite's web services; empty for a service that the host does not have.
class KDomainMgr
{
public:
    virtual ~KDomainMgr() = default;

    virtual QString getDomainUrl(const QString& key) const = 0;

    QString getDriveUrl() const { return getDomainUrl("drive"); }
    QString getAccountUrl() const { return getDomainUrl("account"); }
};
