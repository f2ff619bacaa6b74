#include "sdk/app/user_agent.h"

#include "sdk/app/telemetry.h"

#include <QSysInfo>

QString KxUserAgentUtil::getBase64UserAgent()
{
    const QString agent =
        QString("Ulvex/%1 (%2)").arg(KDcInfoCDetail::getVersion(), QSysInfo::kernelType());
    return agent.toUtf8().toBase64();
}
