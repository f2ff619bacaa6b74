#include "manager/recent_file_proxy.h"

#include "sdk/app/core_application.h"
#include "sdk/app/plugin_manager.h"
#include "sdk/runtime/dirs.h"

#include <QDir>

namespace {

constexpr char libraryName[] = "krecentfile";

zvort::Library loadLibrary()
{
    if (const auto loaded = zvort::Library::findLoaded(libraryName))
        return loaded;

    const KPluginManager* plugins = KCoreApplication::services().plugins;
    const QString dir = kpluginconfig::getPluginPath(
        libraryName, plugins ? plugins->getPluginPath(libraryName, false) : QString());
    if (dir.isEmpty())
        return {};
    return zvort::Library::load(QDir(dir).filePath(zvort::getLibFileName(libraryName)));
}

/// Calls an export; one that is missing gives the result type's default value.
template<typename Function, typename... Args>
auto call(const zvort::Library& library, const char* name, Args... args)
{
    Function* function = library.resolve<Function>(name);
    return function ? function(args...) : decltype(function(args...))();
}

} // namespace

KcfdRecentFileProxy* KcfdRecentFileProxy::instance()
{
    static KcfdRecentFileProxy proxy;
    return &proxy;
}

KcfdRecentFileProxy::KcfdRecentFileProxy(QObject* parent)
    : KRecentFileProxy(parent)
    , m_library(loadLibrary())
{
    call<decltype(InitRecentFile)>(m_library, "InitRecentFile", WorkMode::Normal);
    call<decltype(SetRoamingConflictEnabled)>(m_library, "SetRoamingConflictEnabled", true);
}

KcfdRecentFileProxy::~KcfdRecentFileProxy()
{
    call<decltype(UninitRecentFile)>(m_library, "UninitRecentFile");
}

bool KcfdRecentFileProxy::isRecentFileActive() const
{
    return call<decltype(IsRecentFileActive)>(m_library, "IsRecentFileActive");
}

void KcfdRecentFileProxy::activateRecentFile()
{
    call<decltype(ActivateRecentFile)>(m_library, "ActivateRecentFile");
}

void KcfdRecentFileProxy::loadRecentRecords(RecordType type)
{
    call<decltype(LoadRecentRecords)>(m_library, "LoadRecentRecords", type);
}

QList<RecordInfo> KcfdRecentFileProxy::recentRecords(RecordType type, int count,
                                                     bool onlyExisting) const
{
    return call<decltype(RecentRecords)>(m_library, "RecentRecords", type, count, onlyExisting);
}

bool KcfdRecentFileProxy::isRecordLoaded(RecordType type) const
{
    return call<decltype(IsRecordLoaded)>(m_library, "IsRecordLoaded", type);
}
