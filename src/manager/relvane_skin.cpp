#include "manager/relvane_skin.h"

#include "sdk/uikit/cloud_skin_proxy.h"
#include "utils/module_locator.h"

#include <QFileInfo>

#include <utility>

void KRelvaneSkin::init()
{
    if (std::exchange(m_inited, true))
        return;

    m_skinName = QFileInfo(KUlvexCloudModuleUtils::cloudModuleLibName()).baseName();
    m_subthemePath = KUlvexCloudModuleUtils::cloudModuleDir() + "/mui/default/subtheme";
    m_skinProxy = getCloudSkinProxy();
    if (!m_skinProxy)
        return;
    connect(m_skinProxy, &KCloudSkinProxy::skinChanged, this, &KRelvaneSkin::skinChanged);
    m_skinProxy->registerSkin(m_skinName, m_subthemePath, {});
}

void KRelvaneSkin::unregister()
{
    if (m_skinProxy)
        m_skinProxy->unregisterSkin(m_skinName);
}
