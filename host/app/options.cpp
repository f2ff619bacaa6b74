#include "host/app/options.h"

#include "host/app/start_error.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace Host {

namespace {

constexpr char help[] = R"(Usage: relvane-host [OPTIONS] [FILE...]
Shows Relvane's main panel, and sends the files to your other devices.

  --home DIR            keep all of this device's state in DIR (default: the XDG folders)
  --device-name NAME    what the other devices call this one (default: the machine's name)
  --user NAME           the signed-in user (default: local)
  --server URL          the NATS server: tls://HOST:PORT, or nats://HOST:PORT for one of your
                        own on this machine (default: one that is started on loopback); its
                        token is taken from the environment variable RELVANE_TOKEN
  --transport core|ipc  load the soft-bus core into the process (default), or serve it through
                        cloud IPC
  --config FILE         the cloud configuration as JSON, from item id to values:
                        {"2047": {"relvane_nearfield_switch": false}}
  --share FILE          open the send-to-my-device panel for the file, in place of the main panel
  -h, --help            show this text

A second start on the same home hands its request to the host that is running.
)";

/// The options that say which device this is, as against what it is asked to do.
constexpr std::pair<const char*, QString Options::*> deviceOptions[] = {
    {"home", &Options::home},           {"device-name", &Options::deviceName},
    {"user", &Options::user},           {"server", &Options::server},
    {"transport", &Options::transport}, {"config", &Options::configFile},
};

/// Takes out the words with which the module calls the suite's launcher: from the desktop
/// shortcut, and for the feedback page.
LaunchRequest takeLauncherWords(QStringList& arguments)
{
    LaunchRequest request;
    arguments.removeOne("/drelbangong");
    arguments.removeOne("/:showtofront");
    if (arguments.removeOne("/relvane_shortcut"))
        request.source = "relvane_shortcut";
    if (const int at = arguments.indexOf("/solvarin"); at >= 0) {
        request.kind = LaunchRequest::Kind::Feedback;
        arguments = arguments.mid(0, at) + arguments.mid(at + 2);
    }
    return request;
}

QString absolute(const QString& path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

void readFiles(const QCommandLineParser& parser, LaunchRequest& request)
{
    const QStringList files = parser.values("share") + parser.positionalArguments();
    for (const QString& file : files) {
        if (!QFileInfo::exists(file))
            throw StartError(QString("There is no file %1; check its name.").arg(file));
        request.files.append(absolute(file));
    }
    if (!parser.isSet("share"))
        return;
    if (files.size() != 1 || !QFileInfo(files.first()).isFile())
        throw StartError("--share takes one file; to send several, name them without it.");
    request.kind = LaunchRequest::Kind::SendPanel;
}

void checkServer(const QString& server)
{
    const QUrl url(server, QUrl::StrictMode);
    if (!url.userInfo().isEmpty())
        throw StartError("Take the credentials out of --server; set RELVANE_TOKEN to the token.");
    // libnats reads URLs more loosely, so nothing passes that it could take for another host.
    static const QRegularExpression form(R"(\A(nats|tls)://[\w.:\[\]-]+\z)");
    if (!form.match(server).hasMatch() || url.host().isEmpty())
        throw StartError("--server must look like tls://HOST:PORT, or nats://127.0.0.1:PORT.");
    if (url.scheme() != "tls" && url.host() != "localhost"
        && !QHostAddress(url.host()).isLoopback())
        throw StartError(
            QString("A server on another machine must use TLS; write --server tls://%1")
                .arg(url.authority()));
}

void check(const Options& options)
{
    // The name becomes that of a folder, and part of the names of the user's streams.
    static const QRegularExpression userName(R"(\A\w[\w.@-]{0,63}\z)");
    if (!userName.match(options.user).hasMatch())
        throw StartError("--user takes up to 64 letters and digits, and . _ @ - after the first.");
    if (options.transport != "core" && options.transport != "ipc")
        throw StartError("--transport is either core or ipc.");
    if (!options.server.isEmpty())
        checkServer(options.server);
}

} // namespace

Options Options::parse(QStringList arguments)
{
    Options options{.request = takeLauncherWords(arguments)};

    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringList{"h", "help"}));
    parser.addOption({"share", {}, "value"});
    for (const auto& [name, member] : deviceOptions)
        parser.addOption({name, {}, "value"});
    if (!parser.parse(arguments))
        throw StartError(parser.errorText() + " --help lists the options.");
    if (parser.isSet("help"))
        return {.help = true};

    for (const auto& [name, member] : deviceOptions) {
        if (!parser.isSet(name))
            continue;
        options.*member = parser.value(name);
        if ((options.*member).isEmpty())
            throw StartError(QString("--%1 needs a value.").arg(name));
    }
    options.home = absolute(options.home);
    options.configFile = absolute(options.configFile);
    check(options);
    readFiles(parser, options.request);
    return options;
}

QString Options::helpText()
{
    return Host::help;
}

QStringList Options::deviceArguments() const
{
    QStringList arguments;
    for (const auto& [name, member] : deviceOptions) {
        if (this->*member != Options().*member)
            arguments.append(QString("--%1=%2").arg(name, this->*member));
    }
    return arguments;
}

} // namespace Host
