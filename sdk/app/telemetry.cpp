#include "sdk/app/telemetry.h"

#include "sdk/app/core_application.h"

namespace {

QString identity(QString KMachineIdentity::*field)
{
    const KMachineIdentity* machine = KCoreApplication::services().machine;
    return machine ? machine->*field : QString();
}

} // namespace

QString KDcInfoCDetail::getHdid2()
{
    return identity(&KMachineIdentity::deviceId);
}

QString KDcInfoCDetail::getHdid3()
{
    return identity(&KMachineIdentity::deviceId);
}

QString KDcInfoCDetail::getGuid()
{
    return identity(&KMachineIdentity::installationId);
}

QString KDcInfoCDetail::getMC()
{
    return identity(&KMachineIdentity::distribution);
}

QString KDcInfoCDetail::getVersion()
{
    return identity(&KMachineIdentity::version);
}
