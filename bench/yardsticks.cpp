/*
 * Times the same file through socat and through a bare JetStream stream, to give the limits that
 * the benchmarks are held to. Both ways write a copy, compare its size with the source and remove
 * it. For JetStream, one session publishes the file in chunks and then pulls back as many messages
 * as were published.
 */
#include "bench/yardsticks.h"

#include "host/bus/nats/session.h"
#include "tests/support/testing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <span>

#include <unistd.h>

using namespace Bus::Nats;
using namespace Testing;

namespace Bench {

namespace {

constexpr char stream[] = "bare";
constexpr int messageSize = 512 * 1024;
constexpr int messagesInFlight = 16;
constexpr int patienceMs = 20'000;

double timed(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

int publish(const Session& session, const QString& path)
{
    jsOptions options;
    jsOptions_Init(&options);
    // At most 16 messages of 512 KiB, 8 MiB in all, await acknowledgement at once. Further
    // publishing stalls until there is room, for up to `patienceMs`.
    options.PublishAsync.MaxPending = messagesInFlight;
    options.PublishAsync.StallWait = patienceMs;
    Handle<jsCtx, jsCtx_Destroy> jetStream;
    check(natsConnection_JetStream(out(jetStream), session.connection(), &options), "preparing");

    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray chunk(messageSize, '\0');
    int messages = 0;
    // The last chunk may be shorter, and an empty file gives no messages. 400 MiB makes 800.
    for (qint64 size = 0; (size = file.read(chunk.data(), messageSize)) > 0; ++messages)
        check(js_PublishAsync(jetStream.get(), stream, chunk.data(), size, nullptr), "publishing");
    // Waits for the outstanding acknowledgements, so the upload time includes them.
    check(js_PublishAsyncComplete(jetStream.get(), nullptr), "publishing");
    return messages;
}

void fetch(const Session& session, int messages, const QString& path)
{
    Subscription subscription;
    check(js_PullSubscribe(out(subscription), session.jetStream(), stream, "reader", nullptr,
                           nullptr, nullptr),
          "subscribing");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    while (messages > 0) {
        natsMsgList batch{};
        check(natsSubscription_Fetch(&batch, subscription.get(),
                                     std::min(messages, messagesInFlight), patienceMs, nullptr),
              "fetching");
        // A batch may hold fewer messages than asked for, so the loop counts what came.
        for (natsMsg* message : std::span(batch.Msgs, batch.Count)) {
            file.write(natsMsg_GetData(message), natsMsg_GetDataLength(message));
            natsMsg_Ack(message, nullptr);
        }
        messages -= batch.Count;
        // Destroys the messages along with the list, so their data must be written before this.
        natsMsgList_Destroy(&batch);
    }
}

} // namespace

double timeSocat(const QString& path)
{
    const QString key = host().path("socat.pem");
    const QString copy = host().path("socat.out");
    QProcess openssl;
    // The key and its self-signed certificate share one file, which the listener takes as its
    // `cert`.
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                              "/CN=localhost", "-keyout", key, "-out", key});
    openssl.waitForFinished();

    // With its default of 8 KiB at a time socat would be an easy rival.
    const QStringList oneWay{"-u", "-b262144"};
    QProcess listener;
    listener.start("socat",
                   oneWay
                       + QStringList{"-d", "-d",
                                     "OPENSSL-LISTEN:0,bind=127.0.0.1,verify=0,cert=" + key,
                                     "CREATE:" + copy});
    QString log;
    QRegularExpressionMatch listening;
    EXPECT_TRUE(waitUntil([&] {
        // The system picks the port, and socat logs it. The output may come in pieces, so it is
        // gathered, and the pattern ends in a newline lest half a port number match.
        log += listener.readAllStandardError();
        listening = QRegularExpression(R"(listening on .*:(\d+)\n)").match(log);
        return listening.hasMatch();
    }));

    const double time = timed([&] {
        const QString target = QString("OPENSSL:127.0.0.1:%1,verify=0").arg(listening.captured(1));
        EXPECT_EQ(QProcess::execute("socat", oneWay + QStringList{"OPEN:" + path, target}), 0);
        // The sender may exit before the listener has written everything, so the copy is flushed
        // only after the listener has ended.
        listener.waitForFinished();
        QFile file(copy);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly) && fdatasync(file.handle()) == 0);
    });
    EXPECT_EQ(QFile(copy).size(), QFile(path).size());
    QFile::remove(copy);
    return time;
}

RoundTrip timeBareJetStream(const Bus::ServerAddress& server, const QString& path)
{
    Session session(server);
    jsStreamConfig config;
    jsStreamConfig_Init(&config);
    config.Name = stream;
    session.ensureStream(config);

    const QString copy = host().path("jetstream.out");
    int messages = 0;
    // Members are initialized in the order written, so `messages` is set by the upload before the
    // download reads it.
    const RoundTrip times{.up = timed([&] { messages = publish(session, path); }),
                          .down = timed([&] { fetch(session, messages, copy); })};
    EXPECT_EQ(QFile(copy).size(), QFile(path).size());
    QFile::remove(copy);
    // Lets the next call start with an empty stream and a new "reader".
    check(js_DeleteStream(session.jetStream(), stream, nullptr, nullptr), "cleaning up");
    return times;
}

} // namespace Bench
