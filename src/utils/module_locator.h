#pragma once

#include <QString>

class KCloudSkinProxy;

/// Finds the suite's add-ons, which are installed apart from this module. A path is empty when the
/// add-on is missing or of another major version.
namespace KUlvexCloudModuleUtils {

struct ModuleVersion
{
    quint32 major = 0;
    quint32 minor = 0;
    quint32 patch = 0;

    /// 0.0.0 unless the text has exactly three pieces.
    static ModuleVersion parse(const QString& text);
    bool matches(const ModuleVersion& other) const { return major == other.major; }
};

ModuleVersion readModuleVersion(const QString& dir);

/// The library's path when the folder holds it in the required version.
QString validateModuleDir(const QString& dir, const QString& libFile);

/// The folder that the host names for the add-on, moved to the frameworks folder when the suite
/// keeps its add-ons there. Nothing in it is tested.
QString preferredModuleDir(const QString& name);

/// Searched for once in a process.
QString cloudModuleFilePath();
QString cloudModuleDir();
QString cloudModuleLibName();

} // namespace KUlvexCloudModuleUtils

QString findCloudSkinModulePath(const QString& name, const QString& libName,
                                const KUlvexCloudModuleUtils::ModuleVersion& required);

using CloudSkinProxyGetter = KCloudSkinProxy*();
CloudSkinProxyGetter* resolveCloudSkinProxyGetter();

/// Null without the skin add-on.
KCloudSkinProxy* getCloudSkinProxy();
