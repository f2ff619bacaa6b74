#pragma once

#include "manager/relvane_manager.h"

/// Connects the manager's skin relay to the slot; without a manager the skin never changes.
template<typename Receiver, typename Slot>
void connectSkinChange(const Receiver* receiver, Slot slot)
{
    if (const KRelvaneSkin* skin = KRelvaneMgr::skin())
        QObject::connect(skin, &KRelvaneSkin::skinChanged, receiver, slot);
}
