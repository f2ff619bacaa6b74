#include "sdk/app/cloud_config.h"

#include "sdk/app/core_application.h"

KQvdcombData::KQvdcombData(QJsonObject values, QList<Pointer> children)
    : m_values(std::move(values))
    , m_children(std::move(children))
{
}

KQvdcombData::Pointer KQvdcombData::makeItem(const QJsonObject& values)
{
    const QList<Pointer> children{std::make_shared<KQvdcombData>(values)};
    return std::make_shared<KQvdcombData>(QJsonObject(), children);
}

KQvdcomb* KQvdcomb::getInstance()
{
    return KCoreApplication::services().cloudConfig;
}
