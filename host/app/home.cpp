#include "host/app/home.h"

#include "host/app/start_error.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

#include <utility>

namespace Host {

namespace {

constexpr char launcherFile[] = "launcher";
constexpr char tokenFile[] = "server-token";
constexpr auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

/// OpenSSL's variables by which a user trusts the signer of a server's certificate, with whether
/// each holds a list of paths. A desktop starts the launcher without them, and somewhere else.
constexpr std::pair<const char*, bool> trustVariables[] = {{"SSL_CERT_FILE", false},
                                                           {"SSL_CERT_DIR", true}};

QString xdgFolder(QStandardPaths::StandardLocation location)
{
    return QDir(QStandardPaths::writableLocation(location)).filePath("relvane");
}

void writeFile(const QString& path, const QString& text, QFile::Permissions permissions)
{
    QSaveFile file(path);
    if (!file.open(QFile::WriteOnly) || !file.setPermissions(permissions)
        || file.write(text.toUtf8()) < 0 || !file.commit())
        throw StartError(QString("Cannot write %1: %2; make room, or choose another --home.")
                             .arg(path, file.errorString()));
}

/// The lines that give the launcher this start's trust, with its paths made absolute.
QStringList trustExports()
{
    QStringList lines;
    for (const auto& [name, isList] : trustVariables) {
        if (qEnvironmentVariableIsEmpty(name))
            continue;
        QStringList paths = isList ? qEnvironmentVariable(name).split(':')
                                   : QStringList(qEnvironmentVariable(name));
        for (QString& path : paths)
            path = path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
        lines.append("export " + shellCommand({QString("%1=%2").arg(name, paths.join(':'))}));
    }
    return lines;
}

} // namespace

Home::Home(const QString& folder)
    : m_isDefault(folder.isEmpty())
    , m_folder(m_isDefault ? xdgFolder(QStandardPaths::GenericDataLocation) : folder)
{
    // The home itself may be a folder of the user's, whose permissions are not ours to change.
    for (const char* name : {"users", "logs", "locks"}) {
        if (!m_folder.mkpath(name)
            || !QFile::setPermissions(path(name), ownerOnly | QFile::ExeOwner))
            throw StartError(QString("Cannot write in %1; choose another folder with --home.")
                                 .arg(m_folder.path()));
    }
}

zvort::dirs::Layout Home::layout() const
{
    const QString libraries = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../lib");
    return {.installRoot = libraries,
            .frameworks = libraries,
            .launchExe = path(launcherFile),
            .documents = m_isDefault
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : path("documents"),
            .settings =
                m_isDefault ? xdgFolder(QStandardPaths::GenericConfigLocation) : path("settings"),
            .locks = path("locks")};
}

QString Home::deviceId() const
{
    QFile file(path("device-id"));
    QString id = file.open(QFile::ReadOnly) ? file.readAll().trimmed() : QString();
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::Id128);
        writeFile(file.fileName(), id + '\n', ownerOnly);
    }
    return id;
}

void Home::writeLauncher(const QStringList& arguments, const QString& token) const
{
    QStringList lines = QStringList("#!/bin/sh") + trustExports();
    if (token.isEmpty()) {
        QFile::remove(path(tokenFile));
    } else {
        writeFile(path(tokenFile), token + '\n', ownerOnly);
        lines.append(QString(R"sh(export RELVANE_TOKEN="$(cat %1)")sh")
                         .arg(shellCommand({path(tokenFile)})));
    }
    const QString command =
        shellCommand(QStringList(QCoreApplication::applicationFilePath()) + arguments);
    lines.append(QString(R"(exec %1 "$@")").arg(command));
    writeFile(path(launcherFile), lines.join('\n') + '\n', ownerOnly | QFile::ExeOwner);
}

QString Home::localServerDir()
{
    return xdgFolder(QStandardPaths::GenericDataLocation) + "/server";
}

QString shellCommand(const QStringList& words)
{
    static const QRegularExpression plain(R"(\A[\w./:=@-]+\z)");
    QStringList quoted;
    for (QString word : words)
        quoted.append(plain.match(word).hasMatch() ? word
                                                   : '\'' + word.replace('\'', "'\\''") + '\'');
    return quoted.join(' ');
}

} // namespace Host
