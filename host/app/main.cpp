#include "host/app/desktop_opener.h"
#include "host/app/home.h"
#include "host/app/quit_triggers.h"
#include "host/app/single_instance.h"
#include "host/app/start_error.h"
#include "host/app/suite.h"
#include "sdk/app/core_application.h"

using namespace Host;

namespace {

constexpr int startFailed = 2;

/// Takes the token out of the environment, where the programs that open files would inherit it.
QString takeToken()
{
    QString token = qEnvironmentVariable("RELVANE_TOKEN");
    qunsetenv("RELVANE_TOKEN");
    return token;
}

/// Qt itself would abort.
void requireDisplay()
{
    const auto variables = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    if (std::ranges::all_of(variables, qEnvironmentVariableIsEmpty))
        throw StartError("There is no display; start it from a desktop, or set DISPLAY.");
}

int run(const Options& options, char** argv)
{
    requireDisplay();
    const QString token = takeToken();

    QCoreApplication::setApplicationName("relvane");
    QCoreApplication::setApplicationVersion(RELVANE_VERSION);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int argc = 1; // Qt and the web engine would find options of their own among the rest.
    const KCoreApplication application(argc, argv);

    const Home home(options.home);
    SingleInstance instance(home);
    if (!instance.claimOrHandOver(options.request))
        return EXIT_SUCCESS;

    zvort::dirs::setLayout(home.layout());
    QuitTriggers quitTriggers;
    // A request taken now would be lost with this host; turned away, it starts the next one.
    QObject::connect(&quitTriggers, &QuitTriggers::quitting, &instance, &SingleInstance::refuse);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &instance,
                     &SingleInstance::refuse);
    const DesktopOpener opener;
    Suite suite(options, home, token);
    QObject::connect(&instance, &SingleInstance::requested, &suite, &Suite::carryOut);
    suite.carryOut(options.request);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromUtf8(argv[i]));

    try {
        const Options options = Options::parse(arguments);
        if (!options.help)
            return run(options, argv);
        fputs(qUtf8Printable(Options::helpText()), stdout);
        return EXIT_SUCCESS;
    } catch (const StartError& error) {
        complain(error.what());
        return startFailed;
    }
}
