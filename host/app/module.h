#pragma once

#include "sdk/app/push_messages.h"

#include <QVariantMap>

#include <memory>

namespace Host {

/// The Relvane module inside this process, driven by its exports and by method name; GUI thread.
class Module
{
public:
    /// Loads the module and creates its manager. Throws a StartError.
    explicit Module(KPushMsgManager& pushes);

    void showMainPanel(const QString& source) const;
    void sendFiles(const QStringList& paths, const QString& source) const;
    void showSendPanel(const QString& path) const;

private:
    void invoke(const char* method, const QVariantMap& parameters) const;

    /// The application would delete it too, but only after the host's services have gone.
    std::unique_ptr<QObject> m_manager;
};

/// Loads an add-on of lib/addons, or throws a StartError.
void loadAddon(const QString& name);

} // namespace Host
