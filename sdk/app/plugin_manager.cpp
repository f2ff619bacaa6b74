#include "sdk/app/plugin_manager.h"

#include "sdk/app/core_application.h"

bool kentrycontrol::isEntryNeedHide(const QString& entry)
{
    const KEntryControl* control = KCoreApplication::services().entries;
    return control && control->isEntryNeedHide(entry);
}
