#pragma once

#include "records/core_module.h"
#include "sdk/app/account_sdk.h"
#include "sdk/app/domain_registry.h"
#include "sdk/app/plugin_manager.h"
#include "sdk/runtime/dirs.h"

namespace Host {

/// The one user, who is signed in for as long as the host runs.
class Account : public zvoacctoutsdk::KAccountSdkProxy
{
public:
    explicit Account(QString user)
        : m_user(std::move(user))
    {
    }

    std::optional<zvoacctoutsdk::KAccount> getAccount(const QString&) const override
    {
        return zvoacctoutsdk::KAccount{m_user};
    }

private:
    const QString m_user;
};

/// The plug-ins are the folders of lib/addons.
class Plugins : public KPluginManager
{
public:
    QString getPluginPath(const QString& name, bool) const override
    {
        // The module raises toasts only where this plug-in exists; here the core shows them.
        return kpluginconfig::getPluginPath(
            name == "softbusfeature" ? SoftBus::CoreModule::name : name, {});
    }
};

/// This host has no web services.
class Domains : public KDomainMgr
{
public:
    QString getDomainUrl(const QString&) const override { return {}; }
};

} // namespace Host
