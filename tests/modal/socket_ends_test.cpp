/*
 * Tests the two ends of the modal dialog's local socket one at a time, each on the test's thread
 * with a bare Qt socket as its partner. On the wire a message is one line of Base64, and the text
 * in it is a list of entries or a heartbeat. The fixtures start an end, collect the texts that it
 * passes on and count how often it gives up. An end that is done goes away by itself, which the
 * tests see when their guarded pointer turns null.
 */
#include "modal/client_socket_end.h"
#include "modal/server_socket_end.h"
#include "tests/modal/wiring.h"
#include "tests/support/testing.h"

#include <QDateTime>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>

using namespace std::chrono_literals;
using namespace Testing;

namespace {

// Base64 text has no line breaks, so the one inside a heartbeat's text does not end the line
// early.
QByteArray line(const QByteArray& text)
{
    return text.toBase64() + '\n';
}

void send(QLocalSocket& peer, const QByteArray& bytes)
{
    peer.write(bytes);
    // Hands the bytes to the system without waiting for the event loop. A test that aborts the
    // peer right afterwards depends on it, since abort() discards what is still buffered.
    peer.flush();
}

/// A line's text, up to the message number.
QString textOf(const QByteArray& line)
{
    return QString::fromUtf8(QByteArray::fromBase64(line)).section("&msgId=", 0, 0);
}

/// The next text that the peer gets.
QString receive(QLocalSocket& peer)
{
    if (!waitUntil([&] { return peer.canReadLine(); }))
        return "(nothing)";
    return textOf(peer.readLine());
}

/// What the system holds for the peer, read past its socket, so that no event loop turns and the
/// sender's own buffer stays as it is.
QByteArray takeWaiting(const QLocalSocket& peer)
{
    QByteArray bytes;
    char chunk[65536];
    ssize_t read = 0;
    // With MSG_DONTWAIT an empty socket gives an error instead of blocking, and that ends the
    // loop, as does a closed connection.
    while (
        (read = recv(static_cast<int>(peer.socketDescriptor()), chunk, sizeof chunk, MSG_DONTWAIT))
        > 0)
        bytes.append(chunk, static_cast<int>(read));
    return bytes;
}

bool closesWithoutAWord(QLocalSocket& peer)
{
    // Unread bytes outlast the disconnection, so a message sent just before the closing would show
    // up here.
    return waitUntil([&] { return peer.state() == QLocalSocket::UnconnectedState; })
           && peer.bytesAvailable() == 0;
}

/// A socket end on the test's own thread, with a bare socket as its far side.
template<typename End>
class SocketEndTest : public testing::Test
{
protected:
    ~SocketEndTest() override { delete end; }

    // The signal for giving up has a different name in each end and is therefore passed in. A test
    // may call this again once the previous end is gone; the pointer does not own, and replacing a
    // live end would leak it.
    void create(int timeoutMsec, const Modal::Timing& timing, void (End::*gaveUpSignal)())
    {
        end = new End(name, timeoutMsec, timing);
        QObject::connect(end, &End::messageReadSig, [this](const QString& text) { texts << text; });
        QObject::connect(end, gaveUpSignal, [this] { ++gaveUp; });
    }

    bool ends()
    {
        return waitUntil([this] { return !end; });
    }

    QString name = host().path("modal");
    QPointer<End> end;
    QStringList texts;
    int gaveUp = 0;
};

class ModalServerSocket : public SocketEndTest<MsgHandlerServer>
{
protected:
    void start(int timeoutMsec = neverMsec, const Modal::Timing& timing = testTiming)
    {
        create(timeoutMsec, timing, &MsgHandlerServer::timeoutNeedExitServer);
        QObject::connect(end, &MsgHandlerServer::clientConnected, [this] { ++clients; });
        end->start();
    }

    void connect(QLocalSocket& socket)
    {
        // Waits for the server's own signal, because the peer can be connected before the server
        // has taken the connection up.
        const int before = clients;
        socket.connectToServer(name);
        ASSERT_TRUE(waitUntil([&] { return clients > before; }));
    }

    /// The server's side of the only connection.
    QLocalSocket& accepted() { return *end->findChild<QLocalSocket*>(); }

    int clients = 0;
    QLocalSocket peer;
};

class ModalClientSocket : public SocketEndTest<MsgHandlerClient>
{
protected:
    void start(int timeoutMsec = neverMsec, const Modal::Timing& timing = testTiming)
    {
        create(timeoutMsec, timing, &MsgHandlerClient::timeoutNeedExitClient);
        end->start();
    }

    // The socket belongs to the server object, so the reference holds for the rest of the test.
    QLocalSocket& accept()
    {
        if (!waitUntil([this] { return server.hasPendingConnections(); }))
            qFatal("The client did not connect");
        return *server.nextPendingConnection();
    }

    QLocalServer server;
};

} // namespace

TEST_F(ModalServerSocket, PassesOnWholeBase64LinesOnly)
{
    start();
    connect(peer);
    const QByteArray closed = line("msgType=19&result=größer");

    // The empty lines and the one with a "*" are passed over, and \r\n ends a line as well as \n
    // does. The last line arrives in two parts: waiting for "first" in between makes sure that the
    // end has to keep the first 16 bytes until the rest comes.
    send(peer,
         "\n\r\nbXNnVHlw*ZT0xOQ==\n" + QByteArray("first").toBase64() + "\r\n" + closed.left(16));
    ASSERT_TRUE(waitUntil([this] { return !texts.isEmpty(); }));
    send(peer, closed.mid(16));
    ASSERT_TRUE(waitUntil([this] { return texts.size() >= 2; }));
    EXPECT_EQ(texts, (QStringList{"first", "msgType=19&result=größer"}));
}

TEST_F(ModalServerSocket, AnswersTheAskerAndTellsEveryone)
{
    start();
    QLocalSocket other;
    connect(peer);
    connect(other);

    send(peer, line("heartBeatMsg=41\n"));
    EXPECT_EQ(receive(peer), "heartBeatMsg=42\n");

    end->onSendMsgMap({{"msgType", "24"}});
    end->onServerWIdChange(77);
    end->onNotifyClientToCloseAndExitMsgThread();
    // The other client's first text is the one meant for everyone, which shows that the
    // heartbeat's answer went to the asker alone.
    for (QLocalSocket* socket : {&peer, &other}) {
        EXPECT_EQ(receive(*socket), "msgType=24");
        EXPECT_EQ(receive(*socket), "msgType=19&wid=77");
        EXPECT_TRUE(closesWithoutAWord(*socket));
    }
    EXPECT_TRUE(ends());
    EXPECT_EQ(texts, QStringList());
    EXPECT_EQ(gaveUp, 0);
}

TEST_F(ModalServerSocket, AdmitsTheSameUserOnly)
{
    // With an empty mask the process withholds no permissions, so the missing rights for group and
    // others must come from the server end.
    umask(0);
    start();
    struct stat status = {};
    ASSERT_EQ(stat(qPrintable(name), &status), 0);
    EXPECT_EQ(status.st_mode & (S_IRWXG | S_IRWXO), 0U);
}

TEST_F(ModalServerSocket, GivesUpWithoutAClientOrWithoutAName)
{
    // Nobody connects within 10 ms. In the second part the directory is missing, and the end gives
    // up although its time is set to never run out. The count of 2 covers both.
    start(10);
    EXPECT_TRUE(ends());
    EXPECT_TRUE(host().log.contains("onCheckFirstClientConnect firstConnected:0"));

    name = host().path("missing/modal");
    start();
    EXPECT_TRUE(ends());
    EXPECT_EQ(gaveUp, 2);
    EXPECT_EQ(host().log.lines.all().last().module, "KxWindowModal");
}

TEST_F(ModalServerSocket, DropsAClientThatHasSentNothingForTooLong)
{
    Modal::Timing timing = testTiming;
    // Keeps the end's own check from interfering, as the test triggers the check itself.
    timing.clientCheck = never;
    start(neverMsec, timing);
    connect(peer);
    const auto letTimePass = [this] {
        // Dates the last sign of life back by the whole time limit instead of waiting for it.
        accepted().setProperty("heartbeat", QDateTime::currentSecsSinceEpoch() - neverMsec / 1000);
    };

    letTimePass();
    // A message of any text renews the sign of life, so the check right after it drops nobody. The
    // second check, without a message in between, does.
    send(peer, line("no heartbeat, but a sign of life"));
    ASSERT_TRUE(waitUntil([this] { return !texts.isEmpty(); }));
    QMetaObject::invokeMethod(end, "onHeartBeatTimeout");
    ASSERT_EQ(gaveUp, 0);

    letTimePass();
    QMetaObject::invokeMethod(end, "onHeartBeatTimeout");
    EXPECT_EQ(gaveUp, 1);
    EXPECT_TRUE(closesWithoutAWord(peer));
    EXPECT_TRUE(ends());
}

TEST_F(ModalServerSocket, WritingToAClientThatLeftDoesNotLoseItsResult)
{
    start();
    connect(peer);
    send(peer, line("msgType=19&result=ok"));
    // The result is already with the system when the peer goes. Writing to the broken connection
    // may fail, but what was received before must still be read.
    peer.abort();
    end->onSendMsgMap({{"msgType", "24"}});

    EXPECT_TRUE(ends());
    EXPECT_EQ(texts, QStringList{"msgType=19&result=ok"});
}

TEST_F(ModalServerSocket, LongMessagesKeepTheirOrder)
{
    start();
    connect(peer);
    const QString value(1'000'000, 'x');
    end->onSendMsgMap({{"result", value}});
    // The peer reads while the rest of the long message still waits in the end, which leaves the
    // system room for a short one to overtake it.
    QByteArray stream = takeWaiting(peer);
    // The test proves something only if the peer has taken part of the long message and so made
    // room in the system.
    ASSERT_FALSE(stream.isEmpty());
    end->onSendMsgMap({{"result", "short"}});

    ASSERT_TRUE(waitUntil([&] {
        stream += peer.readAll();
        return stream.count('\n') >= 2;
    }));
    const QByteArrayList lines = stream.split('\n');
    // Compared as a plain condition, so that a failure does not print a million characters.
    EXPECT_TRUE(textOf(lines[0]) == "result=" + value);
    EXPECT_EQ(textOf(lines[1]), "result=short");
}

TEST_F(ModalClientSocket, RegistersBeatsAndCloses)
{
    server.listen(name);
    start();
    QLocalSocket& peer = accept();
    // The client registers first, with window ID 0 as none is set yet, and then starts its
    // heartbeat at 0.
    EXPECT_EQ(receive(peer), "msgType=1000&wid=0");
    EXPECT_EQ(receive(peer), "heartBeatMsg=0\n");

    // The line that is not Base64 is skipped without harm to the next. The answer 1 is not passed
    // on as a text but becomes the number of the next beat.
    send(peer, line("msgType=24") + "not Base64\n" + line("heartBeatMsg=1\n"));
    EXPECT_EQ(receive(peer), "heartBeatMsg=1\n");
    EXPECT_EQ(texts, QStringList{"msgType=24"});

    end->onWIdChanged(1312);
    // An empty result is still sent as "result=", together with the window ID set just before.
    end->onNotifyServerToCloseAndExitMsgThread("");
    EXPECT_EQ(receive(peer), "msgType=19&result=&wid=1312");
    EXPECT_TRUE(closesWithoutAWord(peer));
    EXPECT_TRUE(ends());
    EXPECT_EQ(gaveUp, 0);
}

TEST_F(ModalClientSocket, GivesUpWhenAHeartbeatIsNotAnswered)
{
    Modal::Timing timing = testTiming;
    // The server accepts connections at system level but answers nothing, so 10 ms suffice for the
    // client to give up.
    timing.heartbeatAnswer = 10ms;
    server.listen(name);
    start(neverMsec, timing);

    EXPECT_TRUE(ends());
    EXPECT_EQ(gaveUp, 1);
    EXPECT_TRUE(host().log.contains("MsgHandlerClient:heartBeatTimeout"));
}

TEST_F(ModalClientSocket, TriesAsOftenAsItsTimeAllows)
{
    ASSERT_EQ(testTiming.connectAttempt, 20ms);
    // One attempt is made at once and one more for every full 20 ms: 79 ms allow 3 + 1 = 4, and 80
    // ms allow 4 + 1 = 5. The assertion above guards these numbers against a changed timing.
    for (const auto& [timeoutMsec, attempts] : {std::pair{0, 1}, {79, 4}, {80, 5}}) {
        host().log.lines.clear();
        start(timeoutMsec);
        EXPECT_TRUE(ends());
        EXPECT_EQ(host().log.count("error:"), attempts) << timeoutMsec;
    }
    EXPECT_EQ(gaveUp, 3);
}

TEST_F(ModalClientSocket, ResultWaitsForTheConnection)
{
    start();
    // Nobody listens yet, so the result has to be kept. Once connected, the client sends it as its
    // first line, without registering before.
    end->onNotifyServerToCloseAndExitMsgThread("early");
    server.listen(name);

    QLocalSocket& peer = accept();
    EXPECT_EQ(receive(peer), "msgType=19&result=early");
    EXPECT_TRUE(closesWithoutAWord(peer));
    EXPECT_TRUE(ends());
}
