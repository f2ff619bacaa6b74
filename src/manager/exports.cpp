#include "manager/relvane_manager.h"

#include <QCoreApplication>

#include <string_view>

namespace {
constexpr std::string_view managerProperty = "__KRelvaneManager__";
}

/// Creates the manager and publishes it as a property of the application. Only the first call
/// has an effect.
extern "C" Q_DECL_EXPORT void CreateRelvaneImpl()
{
    static KRelvaneMgr* manager = nullptr;
    if (manager)
        return;

    QCoreApplication* app = QCoreApplication::instance();
    manager = new KRelvaneMgr(app);
    manager->init();
    if (app)
        app->setProperty(managerProperty.data(), QVariant::fromValue<QObject*>(manager));
}

/// Copies the name of that property, without a terminator, and returns 0. When the name does not
/// fit, returns the size that it needs.
extern "C" Q_DECL_EXPORT int GetRelvaneObjName(char* buffer, int size)
{
    constexpr int length = managerProperty.size();
    if (!buffer || size < length)
        return length;
    managerProperty.copy(buffer, length);
    return 0;
}
