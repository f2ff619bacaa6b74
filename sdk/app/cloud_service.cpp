#include "sdk/app/cloud_service.h"

KCloudSvrProxy::KCloudSvrProxy(QObject* parent)
    : QObject(parent)
    , m_events(new KDrelEventObject(this))
{
    qRegisterMetaType<DrelIpcResult>();
}
