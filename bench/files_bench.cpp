/*
 * Measures how fast files of noise travel between two devices and how much memory that costs, and
 * prints the results as table rows beside limits. Each test opens both devices with the near-field
 * switch on or off, writes its source file and then runs transfers through the fixture. A transfer
 * first makes a page expect an event, then sends, then awaits that event, so that times come from
 * stamps taken in the pages. Each transfer ends by removing the received copy and flushing the
 * disk. A missed limit is only printed and fails no test.
 */
#include "bench/measure.h"
#include "bench/yardsticks.h"
#include "tests/e2e/support/device.h"
#include "tests/host/support/transfer_fixture.h"
#include "tests/support/testing.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include <unistd.h>

using namespace Bench;
using namespace Testing;

namespace {

constexpr int fileMiB = 400;
// An odd number, so that the median is a real middle sample: the third smallest of five.
constexpr int rounds = 5;
constexpr int textsAmidFile = 100;
constexpr double frameMs = 16;
constexpr double memoryLimitMiB = 32;

QString writeNoise(int mebibytes)
{
    QFile file(host().path("noise.bin"));
    file.open(QIODevice::WriteOnly);
    const QByteArray block = noise(mebibyte);
    for (int i = 0; i < mebibytes; ++i)
        file.write(block);
    return file.fileName();
}

// Holds only for files of `fileMiB`: a median of 800 ms gives 400 * 1000 / 800 = 500 MiB/s.
double rate(const QList<double>& milliseconds)
{
    return fileMiB * 1000 / median(milliseconds);
}

double memoryMiB(const HostProcess& process, const QString& field)
{
    const QString status = readFile(QString("/proc/%1/status").arg(process.processId()));
    // The kernel gives these fields in kB, so "VmRSS: 204800 kB" becomes 200 MiB. A field that is
    // not found reads as 0.
    return QRegularExpression(field + R"(:\s*(\d+))").match(status).captured(1).toDouble() / 1024;
}

struct Files : TwoDevices
{
    /// Opens both with a size limit that no file here reaches.
    void open(bool nearField)
    {
        const QString config =
            QString(R"({"2047": {"relvane_size_limit": 1e10, "relvane_nearfield_switch": %1}})")
                .arg(nearField ? "true" : "false");
        ASSERT_NO_FATAL_FAILURE(
            openBoth({"--config", writeFile(host().path("config"), config.toUtf8())}));
        // Sending starts only after both pages report the configured limit, which shows that the
        // configuration has taken effect.
        for (Device* device : {&desk, &laptop})
            ASSERT_TRUE(waitUntil([&] {
                return call(device->page, "getQvdFileSizeLimit", {}).data["result"] == 1e10;
            }));
    }

    /// Returns once the laptop has the file and the desk has stored it for other devices too.
    double sendDirectly(const QString& path)
    {
        // Must come before the send: the event could otherwise pass unseen, and in a later round
        // `await` would return the finish kept from the round before.
        expect(laptop.page, "download.finish");
        const Moment start = send(path);
        return finishDirectly(start, path);
    }

    /// The same, with texts sent at even intervals while the file goes, over about half of
    /// `expectedTime`. Their times from page to page are added to `textTimes`.
    double sendDirectlyAmidTexts(const QString& path, double expectedTime, QList<double>& textTimes)
    {
        // Starts each round with an empty map and drops the listener of the round before, which
        // would otherwise go on writing to it. Arrivals are kept by text, so their order doesn't
        // matter.
        laptop.page.evaluate(QString(R"(void (window.textsArrived = {}, window.stopTexts?.(),
            window.stopTexts = clientAPI.on("event.softbuss.recv.msg", (message) => {
                if (message.text?.startsWith("Amid "))
                    window.textsArrived[message.text] = %1;
            })))")
                                 .arg(now));
        expect(laptop.page, "download.finish");
        const Moment start = send(path);
        // Each text keeps to its own time, and those whose time has come go together: a page's
        // timers wait at least 4 ms once nested, longer than the interval of a fast file.
        const QString sendTexts = QString(R"((async () => {
            const sent = [];
            const begin = %2;
            const due = (i) => begin + i * %3;
            for (let i = 0; ; ) {
                for (; i < %1 && %2 >= due(i); ++i) {
                    sent.push(%2);
                    clientAPI.call("relvane", "sendMsg", { type: "text", text: "Amid " + i });
                }
                if (i == %1)
                    return sent;
                await new Promise((resolve) => setTimeout(resolve, due(i) - (%2)));
            }
        })())")
                                      .arg(QString::number(textsAmidFile), now,
                                           QString::number(expectedTime / 2 / textsAmidFile));
        // Returns when the last text has been sent. Entry i is the time just before "Amid i" was
        // sent. With an expected 800 ms the interval is 800 / 2 / 100 = 4 ms, so the last text is
        // due 396 ms after the first.
        const QJsonArray sent = desk.page.evaluate(sendTexts).toArray();
        // The file may have finished while the texts were being sent. The page has kept that
        // moment with its own time, so awaiting it late adds nothing.
        const double time = finishDirectly(start, path);
        EXPECT_LT(sent.last().toDouble(), start.time + time) << "the file went faster than texts";

        // The map is read only when complete, since a missing text would read as time 0 and give a
        // huge negative delay that the maximum would hide.
        EXPECT_TRUE(laptop.page.waitFor(
            QString("Object.keys(window.textsArrived).length == %1").arg(textsAmidFile)));
        const QJsonObject arrived = laptop.page.evaluate("window.textsArrived").toObject();
        for (int i = 0; i < sent.size(); ++i)
            textTimes.append(arrived[QString("Amid %1").arg(i)].toDouble() - sent[i].toDouble());
        return time;
    }

    /// Waits for the finish of a file sent at `start`, and for its message to be on its way.
    double finishDirectly(const Moment& start, const QString& path)
    {
        const Moment end = await(laptop.page, "download.finish");
        // This wait falls outside the returned time, which ends at the laptop's event. It keeps
        // the storing from running on into the next measurement.
        EXPECT_TRUE(
            waitUntil([&] { return desk.storedInCloud(start.data["msgId"].toString()) > 0; },
                      std::chrono::minutes(2)));
        discard(end, path);
        return end.time - start.time;
    }

    RoundTrip sendThroughTemporarySpace(const QString& path)
    {
        // Both events are expected before the send, since either may come before the page is asked
        // for it.
        expect(desk.page, "upload.finish");
        expect(laptop.page, "recv.msg");
        const Moment upload = send(path);
        const Moment uploaded = await(desk.page, "upload.finish");
        QJsonObject message = await(laptop.page, "recv.msg").data;

        // The received message itself serves as the arguments of the download, with the size as
        // decimal text: "419430400" for 400 MiB.
        message["fileSize"] = QString::number(QFile(path).size());
        expect(laptop.page, "download.finish");
        const Moment download = call(laptop.page, "tempSpaceDownload", message);
        const Moment downloaded = await(laptop.page, "download.finish");
        discard(downloaded, path);
        // The pause between the two legs, while the message arrives and the download is prepared,
        // counts towards neither.
        return {uploaded.time - upload.time, downloaded.time - download.time};
    }

    Moment send(const QString& path)
    {
        return call(desk.page, "sendMsg", {{"type", "file"}, {"path", path}});
    }

    /// Leaves the disk idle, so that no measurement pays for the one before it.
    void discard(const Moment& finished, const QString& source)
    {
        QFile received(finished.data["path"].toString());
        // Compares sizes only, not contents. The source must therefore still exist here.
        EXPECT_EQ(received.size(), QFile(source).size());
        received.remove();
        sync();
    }

    /// The most that either host's resident memory rises during the work.
    double memoryRise(const std::function<void()>& work)
    {
        QList<double> idle;
        for (const Device* device : {&desk, &laptop}) {
            constexpr char resetPeak[] = "5";
            // Writing 5 resets the peak, VmHWM, to the present resident size. Without it, a higher
            // peak from starting up would count as part of the work.
            writeFile(QString("/proc/%1/clear_refs").arg(device->processId()), resetPeak);
            idle.append(memoryMiB(*device, "VmRSS"));
        }
        work();
        // The order of the loop above ties idle[0] to the desk and idle[1] to the laptop. A host
        // that idles at 180 MiB and peaks at 205 has risen by 25, and the larger rise of the two
        // counts.
        return std::max(memoryMiB(desk, "VmHWM") - idle[0], memoryMiB(laptop, "VmHWM") - idle[1]);
    }
};

} // namespace

TEST_F(Files, NearField)
{
    ASSERT_NO_FATAL_FAILURE(open(true));
    const QString path = writeNoise(fileMiB);
    sync();
    QList<double> ours;
    QList<double> oursAmidTexts;
    QList<double> texts;
    QList<double> socat;
    // The variants take turns within a round, so that a slow spell of the machine touches them all
    // rather than one. The plain transfer comes first because its time sets the pace of the texts.
    for (int round = 0; round < rounds; ++round) {
        ours.append(sendDirectly(path));
        socat.append(timeSocat(path));
        oursAmidTexts.append(sendDirectlyAmidTexts(path, ours.last(), texts));
    }
    report("400 MiB by near field, page to page, flushed", rate(ours), Bound::AtLeast,
           1.5 * rate(socat), "MiB/s", "1.5 × socat over TLS, flushed");
    report("the same with 100 texts sent meanwhile", rate(oursAmidTexts), Bound::AtLeast,
           1.3 * rate(socat), "MiB/s", "1.3 × socat over TLS, flushed");
    // Takes the maximum over all rounds, 5 * 100 texts, so a single late one decides the row.
    report("the slowest of those texts, page to page", *std::ranges::max_element(texts),
           Bound::AtMost, frameMs, "ms", "one frame");
    QFile::remove(path);
}

TEST_F(Files, TemporarySpace)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    const QString path = writeNoise(fileMiB);
    sync();
    QList<double> up;
    QList<double> down;
    QList<double> bareUp;
    QList<double> bareDown;
    // Each round times both ways through the devices and then the bare ones, so that the medians
    // compare runs made under similar conditions.
    for (int round = 0; round < rounds; ++round) {
        const RoundTrip ours = sendThroughTemporarySpace(path);
        const RoundTrip bare = timeBareJetStream(server.address(), path);
        up.append(ours.up);
        down.append(ours.down);
        bareUp.append(bare.up);
        bareDown.append(bare.down);
    }
    // If the bare upload has a median of 1000 ms, its rate is 400 MiB/s and the limit here is 360.
    report("400 MiB up to the temporary space", rate(up), Bound::AtLeast, 0.9 * rate(bareUp),
           "MiB/s", "0.9 of bare JetStream");
    report("400 MiB down from it, flushed", rate(down), Bound::AtLeast, 0.7 * rate(bareDown),
           "MiB/s", "0.7 of bare JetStream");
    QFile::remove(path);
}

TEST_F(Files, MemoryForNearField)
{
    ASSERT_NO_FATAL_FAILURE(open(true));
    // The file is 64 times the memory limit, so a host that kept even a small part of it in memory
    // would show.
    const QString path = writeNoise(2048);
    report("a host's memory above idle, 2 GiB by near field",
           memoryRise([&] { sendDirectly(path); }), Bound::AtMost, memoryLimitMiB, "MiB",
           "one run's peak");
    QFile::remove(path);
}

TEST_F(Files, MemoryForTemporarySpace)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    const QString path = writeNoise(2048);
    // The peak covers both legs, since the work returns only after the download has finished.
    report("the same through the temporary space",
           memoryRise([&] { sendThroughTemporarySpace(path); }), Bound::AtMost, memoryLimitMiB,
           "MiB", "one run's peak");
    QFile::remove(path);
}
