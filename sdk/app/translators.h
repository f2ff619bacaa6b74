#pragma once

#include <QStringList>

/// Installs the translations of plug-ins. `moduleAddress` is any address inside the plug-in.
class KAppTranslators
{
public:
    virtual ~KAppTranslators() = default;

    virtual void installPluginTranslation(const QString& plugin, const QStringList& catalogues,
                                          const void* moduleAddress) = 0;
    virtual void uninstallPluginTranslation(const QString& plugin, const void* moduleAddress) = 0;
};
