#include "host/app/single_instance.h"

#include "host/app/home.h"
#include "host/app/start_error.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

namespace Host {

namespace {

constexpr int patienceMs = 30000;
constexpr int retryMs = 50;

/// A socket's path may be about a hundred bytes long, which a home alone can exceed.
QString socketPathOf(const Home& home)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(home.path("locks")).canonicalFilePath());
    const QByteArray digest = QCryptographicHash::hash(folder, QCryptographicHash::Sha256);
    return QString("%1/relvane-%2")
        .arg(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
             digest.left(8).toHex());
}

} // namespace

SingleInstance::SingleInstance(const Home& home)
    : m_socketPath(socketPathOf(home))
    , m_lock(home.path("locks/host"))
{
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* caller = m_server.nextPendingConnection()) {
            connect(caller, &QLocalSocket::readyRead, this, [this, caller] { read(caller); });
            connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
        }
    });
}

bool SingleInstance::claimOrHandOver(const LaunchRequest& request)
{
    // The other host may be on its way up, or on its way out.
    for (const QDeadlineTimer deadline(patienceMs); !deadline.hasExpired();) {
        if (m_lock.tryLock(retryMs)) {
            listen();
            return true;
        }
        if (m_lock.error() != QLockFile::LockFailedError)
            throw StartError("Cannot lock this home; make room, or choose another with --home.");
        if (handOver(request, deadline))
            return false;
    }
    throw StartError(
        "A host that does not answer is using this home; end it, or use another --home.");
}

void SingleInstance::listen()
{
    QLocalServer::removeServer(m_socketPath);
    if (!m_server.listen(m_socketPath))
        complain(QString("A second start will not reach this host (%1); check XDG_RUNTIME_DIR.")
                     .arg(m_server.errorString()));
}

/// True once the running host has taken the request. When this gives up, the socket closes, and
/// the host drops the request however late it comes to read it.
bool SingleInstance::handOver(const LaunchRequest& request, const QDeadlineTimer& deadline) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return false;
    socket.write(QByteArray::fromStdString(request.toJsonString()) + '\n');
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    return socket.readLine() == "ok\n";
}

void SingleInstance::refuse()
{
    m_refusing = true;
    m_server.close();
    for (QLocalSocket* caller : m_server.findChildren<QLocalSocket*>())
        caller->abort();
}

void SingleInstance::read(QLocalSocket* caller)
{
    LaunchRequest request;
    if (m_refusing || !caller->canReadLine() || !request.load(caller->readLine().toStdString()))
        return;
    // Not before the events that came with it have run: a signal among them may have this host
    // quit, and the request go down with it.
    QMetaObject::invokeMethod(
        this, [this, caller = QPointer(caller), request] { takeOn(caller, request); },
        Qt::QueuedConnection);
}

void SingleInstance::takeOn(QLocalSocket* caller, const LaunchRequest& request)
{
    if (m_refusing || !caller)
        return;
    // A caller that has given up, while this host was busy, has gone on to tell its user so; the
    // answer cannot reach it then.
    caller->write("ok\n");
    if (!caller->flush() || caller->state() != QLocalSocket::ConnectedState) {
        complain("A second start gave up before this host could take its request; dropped it.");
        return;
    }
    emit requested(request);
}

} // namespace Host
