#pragma once

#include "host/app/cloud_service.h"
#include "host/app/config_file.h"
#include "host/app/journal.h"
#include "host/app/module.h"
#include "host/app/options.h"
#include "host/app/suite_services.h"
#include "host/bus/core.h"
#include "sdk/app/uri_opener.h"
#include "sdk/os/logind_monitor.h"
#include "sdk/os/named_mutex.h"

#include <optional>

namespace Host {

class Home;

/// Stands in for the office suite: its services, the soft bus and, on top of them, the module.
/// There is one, on the GUI thread, for as long as the event loop runs.
class Suite : public QObject, private KPushMsgManager, private KUriOpener
{
public:
    /// Throws a StartError.
    Suite(const Options& options, const Home& home, const QString& token);
    ~Suite() override;

    void carryOut(const LaunchRequest& request) const;

private:
    /// Offers services to the add-ons for as long as it lives.
    struct Offer
    {
        explicit Offer(Suite& suite);
        ~Offer();
        Q_DISABLE_COPY_MOVE(Offer)
    };

    Bus::Settings busSettings(const Home& home, const QString& token) const;
    void followConnection();
    void serveWindows();
    bool open(const QString& uri) override;
    void pushMsg(const KPushMsg& msg) override;

    // Each member may use those above it until it is destroyed.
    const Options m_options;
    const KMachineIdentity m_machine;
    ConfigFile m_config;
    Journal m_journal;
    Account m_account;
    Plugins m_plugins;
    Domains m_domains;
    CloudService m_cloud;
    zvort::os::LogindMonitor m_logind;
    std::optional<zvort::os::NamedMutex> m_offlineFlag;
    Offer m_offer;
    Bus::Core m_bus;
    std::optional<Module> m_module;
};

} // namespace Host
