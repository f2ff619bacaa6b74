#include "modal/line_io.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

#include <cerrno>
#include <sys/socket.h>

namespace Modal {

namespace {

/// Hands the bytes to the system and returns those that are left to be written.
///
/// When a write of its own finds the peer gone, QLocalSocket drops what the peer sent before it
/// left. That would be the one message that matters most, the dialog's result.
QByteArray sendDirectly(const QLocalSocket& socket, const QByteArray& bytes)
{
    if (socket.bytesToWrite() > 0)
        return bytes;
    const ssize_t sent = send(static_cast<int>(socket.socketDescriptor()), bytes.constData(),
                              bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0)
        return bytes.mid(static_cast<int>(sent));
    const bool peerGone = errno == EPIPE || errno == ECONNRESET;
    return peerGone ? QByteArray() : bytes;
}

} // namespace

void writeLine(QLocalSocket& socket, const QString& text, std::chrono::milliseconds wait)
{
    if (text.isEmpty() || socket.state() != QLocalSocket::ConnectedState)
        return;
    const QByteArray rest = sendDirectly(socket, text.toUtf8().toBase64() + '\n');
    if (rest.isEmpty())
        return;
    socket.write(rest);
    socket.flush();

    // Each wait ends as soon as some of the bytes are written.
    const QDeadlineTimer deadline(wait);
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            return;
    }
}

QByteArrayList readLines(QLocalSocket& socket)
{
    QByteArrayList lines;
    while (socket.canReadLine()) {
        QByteArray line = socket.readLine();
        line.chop(line.endsWith("\r\n") ? 2 : 1);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

QString decodeLine(const QByteArray& line)
{
    const auto bytes =
        QByteArray::fromBase64Encoding(line, QByteArray::AbortOnBase64DecodingErrors);
    return bytes ? QString::fromUtf8(*bytes) : QString();
}

} // namespace Modal
