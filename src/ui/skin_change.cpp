/*
 * Ties a callback to the skin's change signal, with the receiver as the connection's context
 * object.
 */
#include "ui/skin_change.h"

#include "manager/relvane_manager.h"

void connectSkinChange(const QObject* receiver, std::function<void()> onChange)
{
    if (const KRelvaneSkin* skin = KRelvaneMgr::skin())
        QObject::connect(skin, &KRelvaneSkin::skinChanged, receiver, std::move(onChange));
}
