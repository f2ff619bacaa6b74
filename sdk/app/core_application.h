#pragma once

#include <QApplication>

class KAppTranslators;
class KCloudSvrProxy;
class KDcInfoC;
class KDomainMgr;
class KEntryControl;
class KLogSink;
class KPluginManager;
class KQvdcomb;
class KThreadTiming;
class KUriOpener;
struct KMachineIdentity;

namespace zvoacctoutsdk {
class KAccountSdkProxy;
}

/// What a host offers its add-ons. The host owns the services; any of them may be missing.
struct KHostServices
{
    zvoacctoutsdk::KAccountSdkProxy* account = nullptr;
    KCloudSvrProxy* cloud = nullptr;
    KQvdcomb* cloudConfig = nullptr;
    KDomainMgr* domains = nullptr;
    KEntryControl* entries = nullptr;
    KLogSink* log = nullptr;
    const KMachineIdentity* machine = nullptr;
    KPluginManager* plugins = nullptr;
    KThreadTiming* timing = nullptr;
    KAppTranslators* translators = nullptr;
    KUriOpener* uris = nullptr;
    KDcInfoC* usage = nullptr;
};

/// The host's application object, through which add-ons reach its services from any thread.
class KCoreApplication : public QApplication
{
    Q_OBJECT

public:
    KCoreApplication(int& argc, char** argv);
    ~KCoreApplication() override;

    /// Null before the application object exists, and once its destruction has begun.
    static KCoreApplication* instance();

    /// The current services; all null without an application object.
    static const KHostServices& services();

    /// Not synchronised: call it while no add-on thread runs.
    void setServices(const KHostServices& services) { m_services = services; }

    zvoacctoutsdk::KAccountSdkProxy* getAccountSDK() const { return m_services.account; }
    KCloudSvrProxy* cloudSvrProxy() const { return m_services.cloud; }
    KDcInfoC* getDcInfo() const { return m_services.usage; }
    KDomainMgr* getDomainMgr() const { return m_services.domains; }
    KPluginManager* getPluginMgr() const { return m_services.plugins; }
    KThreadTiming* getThreadTiming() const { return m_services.timing; }
    KAppTranslators* translator() const { return m_services.translators; }

private:
    KHostServices m_services;
};
