/*
 * Builds the services that stand in for the office suite, joins them to the soft bus and carries
 * out what the user asks for. The constructor fixes the order: services first, then the offer of
 * them to the add-ons, the bus, the module and last the start of the connection. Later calls come
 * in through carryOut(), the cloud handlers of serveWindows() and the overrides for links and push
 * messages.
 */
#include "host/app/suite.h"

#include "host/app/bus_bridge.h"
#include "host/app/cloud_files.h"
#include "host/app/dialogs.h"
#include "host/app/home.h"
#include "host/app/start_error.h"
#include "records/operations.h"
#include "records/toast.h"
#include "sdk/app/core_application.h"
#include "sdk/app/named_flags.h"
#include "sdk/runtime/json_helper.h"

#include <QSysInfo>

namespace Host {

namespace {

KMachineIdentity identityOf(const Home& home)
{
    const QString id = home.deviceId();
    return {.deviceId = id,
            .installationId = id,
            .distribution = QSysInfo::productType(),
            .version = QCoreApplication::applicationVersion()};
}

} // namespace

// The addresses must stay good for as long as the offer stands, so m_offer is declared below the
// members it names: it is built after them and destroyed before them.
Suite::Offer::Offer(Suite& suite)
{
    KCoreApplication::instance()->setServices({.account = &suite.m_account,
                                               .cloud = &suite.m_cloud,
                                               .cloudConfig = &suite.m_config,
                                               .domains = &suite.m_domains,
                                               .log = &suite.m_journal,
                                               .machine = &suite.m_machine,
                                               .plugins = &suite.m_plugins,
                                               .uris = &suite,
                                               .usage = &suite.m_journal});
}

Suite::Offer::~Offer()
{
    KCoreApplication::instance()->setServices({});
}

Suite::Suite(const Options& options, const Home& home, const QString& token)
    : m_options(options)
    , m_machine(identityOf(home))
    , m_config(options.configFile)
    , m_journal(home.path("logs"))
    , m_account(options.user)
    , m_cloud({.userId = options.user, .userDataDir = home.userDir(options.user)})
    , m_offer(*this)
    , m_bus(busSettings(home, token))
{
    zvolite::makePath(home.userDir(options.user));
    // The local server keeps a token of its own.
    home.writeLauncher(options.deviceArguments(), options.server.isEmpty() ? QString() : token);
    followConnection();
    bridgeBus(m_bus.dispatcher(), m_cloud);
    serveCloudFiles(m_bus.transfers(), m_cloud);
    serveWindows();

    if (options.transport == "core") {
        // The module library reads this property while it is being loaded, so it has to be set
        // before loadAddon(). The pointer type matters too, as the library asks the QVariant for a
        // Bus::Endpoint*.
        qApp->setProperty(Bus::endpointProperty,
                          QVariant::fromValue<Bus::Endpoint*>(&m_bus.dispatcher()));
        loadAddon(SoftBus::CoreModule::name);
    }
    // The base is private, so the conversion has to happen here, where it is accessible, and not
    // inside std::optional.
    m_module.emplace(static_cast<KPushMsgManager&>(*this));
    m_bus.start();
}

Suite::~Suite() = default;

void Suite::carryOut(const LaunchRequest& request) const
{
    // The order of the tests decides: feedback ignores files, and a request without files opens
    // the main panel even when its kind is SendPanel. The send panel takes one file, so of a.txt
    // and b.txt it gets a.txt.
    if (request.kind == LaunchRequest::Kind::Feedback)
        Dialogs::showFeedback(m_journal.logPath());
    else if (request.files.isEmpty())
        m_module->showMainPanel(request.source);
    else if (request.kind == LaunchRequest::Kind::SendPanel)
        m_module->showSendPanel(request.files.first());
    else
        m_module->sendFiles(request.files, request.source);
}

// Runs while the constructor still initialises members, so it may read only those declared above
// m_bus, here m_options, m_machine and m_config.
Bus::Settings Suite::busSettings(const Home& home, const QString& token) const
{
    const QString& user = m_options.user;
    const QString& name = m_options.deviceName;
    const QString downloads = zvort::dirs::documents(false) + "/Ulvex/" + user;
    return {.userId = user,
            .deviceId = m_machine.deviceId,
            .deviceName = name.isEmpty() ? QSysInfo::machineHostName() : name,
            .version = m_machine.version,
            .server = {m_options.server, token},
            .localServerDir = Home::localServerDir(),
            .stateDir = home.userDir(user) + "/bus",
            .downloadDir = downloads,
            .cloudDir = downloads + "/Cloud",
            .thumbnailDir = home.userDir(user) + "/tempstorethumbnail/relvanethumbnail",
            .nearField = m_config.allowsNearField()};
}

// The flag is held while offline: from the start, then let go on connected() and taken again on
// disconnected(). m_bus is declared below the flag, so its destructor has joined the connection's
// thread before the flag is destroyed.
void Suite::followConnection()
{
    // On the connection's thread, so that the flag has changed before anybody hears of it.
    const auto follow = [this](auto signal, auto slot) {
        connect(&m_bus.connection(), signal, this, slot, Qt::DirectConnection);
    };
    const auto goOffline = [this] { m_offlineFlag.emplace(zvort::flags::networkOffline); };
    goOffline();
    follow(&Bus::Connection::disconnected, goOffline);
    follow(&Bus::Connection::connected, [this] { m_offlineFlag.reset(); });
    follow(&Bus::Connection::problem, complain);
}

void Suite::serveWindows()
{
    m_cloud.serve("showRelvaneDlg", [this](const IpcCall& call) {
        // The panel opens from the event loop, so the answer does not wait for it. The lambda
        // keeps its own copy of the call, since this handler may have returned by then.
        QMetaObject::invokeMethod(
            this, [this, call] { m_module->showMainPanel(call.argument("src")); },
            Qt::QueuedConnection);
        call.answer(SoftBus::Error::Success);
    });
    m_cloud.serve("showAddMobileDeviceDlg", [this](const IpcCall& call) {
        Dialogs::showAddDevice(m_options);
        call.answer(SoftBus::Error::Success);
    });
    m_cloud.serve("notifyShowLimitBubble", [](const IpcCall& call) {
        Dialogs::showLimit(call.argument("limitType"), call.argument("param"));
        call.answer(SoftBus::Error::Success);
    });
}

bool Suite::open(const QString& uri)
{
    return openLink(m_bus.transfers(), uri);
}

/// The other push messages are meant for the suite's documents, of which there are none.
void Suite::pushMsg(const KPushMsg& msg)
{
    // The parameter is itself JSON text: {"text":"Sent"} gives a toast with the single line Sent,
    // and without a text no toast is shown.
    const QString tip = msg.params.value("showToastTipBySendMyDevice");
    const QString text = JsonHelper::convertStringToQJson(tip).value("text").toString();
    if (text.isEmpty())
        return;
    const SoftBus::Protocol::ToastNotifyRequest toast{.title = "Relvane", .textFields = {text}};
    m_bus.dispatcher().ask(Operations::ShowToast, toast.toQString(), [](int, const QString&) {});
}

} // namespace Host
