#include "sdk/app/core_application.h"

#include <atomic>

namespace {
std::atomic<KCoreApplication*> application = nullptr;
}

KCoreApplication::KCoreApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    application = this;
}

KCoreApplication::~KCoreApplication()
{
    application = nullptr;
}

KCoreApplication* KCoreApplication::instance()
{
    return application;
}

const KHostServices& KCoreApplication::services()
{
    static const KHostServices none;
    const KCoreApplication* app = instance();
    return app ? app->m_services : none;
}
