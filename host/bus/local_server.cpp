/*
 * Lets several hosts share one nats-server in a folder, with file locks as the only coordination.
 * ensureRunning takes the turn lock, joins the shared lock, launches the server if its running
 * lock is free, and waits for the ports file that gives its URL. The destructor takes the turn
 * lock again and stops the server if no other host still shares. Because the turn lock spans each
 * whole start or stop, one host never sees another's half-finished launch.
 */
#include "host/bus/local_server.h"

#include "host/bus/random.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Bus {

namespace {

using namespace std::chrono_literals;

constexpr char turnLock[] = "turn.lock";       // held while a host starts or stops the server
constexpr char shareLock[] = "hosts.lock";     // shared by the hosts that use the server
constexpr char runningLock[] = "running.lock"; // held by the server itself
constexpr char configFile[] = "server.conf";
constexpr char logFile[] = "server.log";
constexpr char pidFile[] = "server.pid";
constexpr char tokenFile[] = "token";

// Written as hex, so the token has 48 characters and needs no escaping in the config.
constexpr int tokenBytes = 24;
constexpr auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The server runs in its folder, so that no path has to be quoted here.
constexpr char configTemplate[] = R"(listen: "127.0.0.1:-1"
ports_file_dir: "."
jetstream { store_dir: "store" }
authorization { token: "%1" }
)";

/// Takes or changes a lock, which lasts until the file is closed.
bool lock(QFile& file, int operation)
{
    if (!file.isOpen() && !file.open(QFile::ReadWrite))
        return false;
    // A signal only causes a retry. With LOCK_NB, false also means that another open file holds
    // the lock, even one in this same process.
    return TEMP_FAILURE_RETRY(flock(file.handle(), operation)) == 0;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing file reads as empty, which callers see as process id 0, no token or no URL.
    return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
}

void writePrivateFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    // Permissions are narrowed before the content is written, and commit renames the finished file
    // into place, so readers find the old content or the new, never a part.
    if (!file.open(QFile::WriteOnly) || !file.setPermissions(ownerOnly)
        || file.write(content) != content.size() || !file.commit())
        throw LocalServer::Error(QString("Cannot write %1: %2.").arg(path, file.errorString()));
}

/// Starts the server in a session of its own, where Ctrl+C for one host does not reach it.
pid_t spawn(const QString& program, const QDir& folder, int lockToInherit)
{
    constexpr int inheritedLock = STDERR_FILENO + 1;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Comes first, because the log and config names below are relative to the folder.
    posix_spawn_file_actions_addchdir_np(&files, QFile::encodeName(folder.path()).constData());
    // The order matters: a lock on descriptor 17, say, is copied to 3, and then everything from 4
    // up is closed. The server thus keeps the lock but none of the host's other files.
    posix_spawn_file_actions_adddup2(&files, lockToInherit, inheritedLock);
    posix_spawn_file_actions_addclosefrom_np(&files, inheritedLock + 1);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, logFile, O_WRONLY | O_CREAT | O_TRUNC,
                                     S_IRUSR | S_IWUSR);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    // Both arrays must outlive posix_spawn, as the arguments only point into them.
    QByteArray path = QFile::encodeName(program);
    QByteArray option = QByteArray("--config=") + configFile;
    const std::array<char*, 3> arguments{path.data(), option.data(), nullptr};
    pid_t pid = 0;
    const int error =
        posix_spawn(&pid, path.data(), &files, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (error != 0)
        throw LocalServer::Error(
            QString("Cannot start %1: %2.").arg(program, qt_error_string(error)));
    return pid;
}

void waitWhile(const auto& condition)
{
    // Gives up silently after 20 seconds, so callers that depend on the outcome must check it
    // again.
    const QDeadlineTimer deadline(20s);
    while (condition() && !deadline.hasExpired())
        QThread::msleep(5);
}

} // namespace

LocalServer::LocalServer(const QString& folder)
    : m_folder(folder)
    , m_share(m_folder.filePath(shareLock))
{
}

LocalServer::~LocalServer()
{
    QFile turn(m_folder.filePath(turnLock));
    // A closed share means that ensureRunning never got as far as joining, so there is nothing to
    // leave.
    if (!m_share.isOpen() || !lock(turn, LOCK_EX))
        return;
    // Succeeds only when no other host holds the shared lock: of two hosts, the first to leave
    // fails here and the second stops the server.
    if (lock(m_share, LOCK_EX | LOCK_NB))
        stop();
    m_share.close();
}

ServerAddress LocalServer::ensureRunning()
{
    QFile turn(m_folder.filePath(turnLock));
    // The turn is held until this returns, so a second host waits out the launch and then finds
    // the server running. The share stays open in the member for as long as this host uses the
    // server.
    if (!m_folder.mkpath(".")
        || !QFile::setPermissions(m_folder.path(), ownerOnly | QFile::ExeOwner)
        || !lock(turn, LOCK_EX) || !lock(m_share, LOCK_SH))
        throw Error(QString("Cannot use the folder %1 for the local server; make it writable, or "
                            "name a server with --server.")
                        .arg(m_folder.path()));
    if (!isRunning())
        launch();

    // Ends early if the server dies. An empty URL afterwards means that it died or ran out of
    // time.
    waitWhile([this] { return isRunning() && announcedUrl(m_folder, serverPid()).isEmpty(); });
    const QString url = announcedUrl(m_folder, serverPid());
    if (url.isEmpty())
        throw Error(QString("The local server did not start; %1 says why.")
                        .arg(m_folder.filePath(logFile)));
    return {.url = url, .token = token()};
}

QString LocalServer::program()
{
    const QString name = "nats-server";
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/local/sbin", "/usr/sbin"})
                            : onPath;
}

QString LocalServer::announcedUrl(const QDir& folder, qint64 pid)
{
    const QByteArray ports = readFile(folder.filePath(QString("nats-server_%1.ports").arg(pid)));
    // A missing or incomplete file gives an empty string rather than an error, so this can be
    // polled.
    return QJsonDocument::fromJson(ports)["nats"][0].toString();
}

bool LocalServer::isRunning()
{
    // Reaps the server if this host started it and it has ended; waitpid returns 0 while it still
    // runs.
    if (m_child != 0 && waitpid(m_child, nullptr, WNOHANG) != 0)
        m_child = 0;
    QFile running(m_folder.filePath(runningLock));
    // The server holds this lock for its whole life, so failing to take it means that it runs. A
    // lock obtained by this probe is released at once.
    return !lock(running, LOCK_EX | LOCK_NB) || !lock(running, LOCK_UN);
}

pid_t LocalServer::serverPid() const
{
    return readFile(m_folder.filePath(pidFile)).toInt();
}

QString LocalServer::token() const
{
    return readFile(m_folder.filePath(tokenFile)).trimmed();
}

void LocalServer::launch()
{
    const QString server = program();
    if (server.isEmpty())
        throw Error("nats-server is not installed; install it, or name a server with --server.");

    QDir folder = m_folder;
    // A leftover ports file could pass for the new server's announcement if the process id came
    // round again.
    for (const QString& stale : folder.entryList({"*.ports", pidFile}, QDir::Files))
        folder.remove(stale);
    // An existing token is kept across launches; the config is rewritten with it each time.
    if (token().isEmpty())
        writePrivateFile(folder.filePath(tokenFile), randomBytes(tokenBytes).toHex());
    writePrivateFile(folder.filePath(configFile), QString(configTemplate).arg(token()).toUtf8());

    // The lock is taken here and inherited through spawn. Both descriptors refer to one open file,
    // so closing this one leaves the lock with the server until it exits.
    QFile running(folder.filePath(runningLock));
    if (!lock(running, LOCK_EX))
        throw Error(QString("Cannot lock %1.").arg(running.fileName()));
    m_child = spawn(server, folder, running.handle());
    writePrivateFile(folder.filePath(pidFile), QByteArray::number(m_child));
}

// Runs under the turn lock. The test for a positive id matters because kill with 0 would signal
// the host's own process group. The wait covers both the lock's release and, for the host that
// launched the server, the reaping of its child.
void LocalServer::stop()
{
    // While the lock is held the process id cannot have passed to another program.
    if (const pid_t pid = serverPid(); pid > 0 && isRunning() && kill(pid, SIGINT) == 0)
        waitWhile([this] { return isRunning() || m_child != 0; });
}

} // namespace Bus
