/*
 * Sends a file from one device to another over a direct connection and checks both ends: the
 * answers to the sender, the notices of the receiver and the files in its folder. Most
 * interruptions follow one pattern: sendAndHold() stops the sender while part of the file has
 * arrived, the test changes something, and letGo() or a stop lets the transfer end. talk() instead
 * plays the sender by hand and can break the protocol. Status 8 marks a finished transfer, 5 a
 * paused, 9 a cancelled and 10 a failed one.
 */
#include "tests/host/support/transfer_fixture.h"

#include "host/bus/device_directory.h"
#include "host/bus/transfer/near_field.h"
#include "sdk/runtime/json_helper.h"

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QScopeGuard>

#include <csignal>
#include <sys/resource.h>

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr char someId[] = "0123456789abcdef0123456789abcdef";

// The extraJson field is a string that holds JSON of its own, hence the second parse.
QString ownerOf(const QJsonObject& status)
{
    return JsonHelper::convertStringToQJson(status["extraJson"].toString())["ownerId"].toString();
}

// Makes the offer that opens a transfer, as if from the pc. Each field that a test bends, such as
// the id, the name, the size or the recipient, is a parameter.
QByteArray offerOf(const QString& id, const QString& name, int size, const QString& to = "phone")
{
    const QJsonObject offer{{"id", id},        {"name", name},       {"size", size},
                            {"clientId", 5},   {"senderId", "pc"},   {"recipientId", to},
                            {"content", "{}"}, {"action", "relvane"}};
    return JsonHelper::convertQJsonToString(offer).toUtf8();
}

class NearFieldTest : public FreshDevices
{
protected:
    NearFieldTest()
        : FreshDevices({"pc", "phone", "tablet"})
    {
        // The pc comes first because restartPhone() ends by waiting for both devices. For the same
        // reason restartPc() does not wait itself, and tests that call it add
        // waitUntilAcquainted().
        restartPc();
        restartPhone();
    }

    void restartPc()
    {
        // Destroys the former device before the new one starts. The listener belonged to the old
        // one and has to be renewed as well.
        pc.emplace(server, "pc");
        pcNotices = pc->listen(Operations::TaskStatusNotice);
        pc->ask(Operations::RegisterReceiveInfo);
    }

    void restartPhone()
    {
        phone.emplace(server, "phone");
        notices = phone->listen(Operations::TaskStatusNotice);
        phone->ask(Operations::RegisterReceiveInfo);
        waitUntilAcquainted();
    }

    void waitUntilAcquainted()
    {
        // Compares with the port that the other device has now. After a restart a record of the
        // former port may linger, and any port above 0 would then pass too early.
        const auto knows = [](BusDevice& one, BusDevice& other) {
            const int port = other.core().devices().self().netInfo.port;
            return port > 0
                   && Bus::nearFieldPeer(one.core(), other.core().settings().deviceId).port == port;
        };
        ASSERT_TRUE(waitUntil([&] { return knows(*pc, *phone) && knows(*phone, *pc); }));
    }

    std::shared_ptr<Answers> send(int channels = NearField)
    {
        // Returns after the send has ended, well or badly, so callers can look at the complete
        // list of answers.
        const auto answers = pc->send(Operations::SendFile, sendBody(source, channels));
        waitUntilDone(*answers);
        return answers;
    }

    /// Returns once a part of the file is on the phone's disk.
    std::unique_ptr<HeldTask> sendAndHold(int channels = NearField)
    {
        auto task =
            std::make_unique<HeldTask>(*pc, Operations::SendFile, sendBody(source, channels));
        // The sender stands still from here until letGo(), so what a test does next falls into the
        // middle of the transfer.
        notices->waitFor(
            [](const Answer& notice) { return notice.json()["detailTranslateStatus"] == 7; });
        return task;
    }

    /// Speaks to the phone by hand.
    Bus::Ending talk(const QByteArray& secret, const std::function<void(Bus::PeerLink&)>& script)
    {
        // Declared before the link that refers to it, and not raised in here.
        const Bus::StopSignal never;
        Bus::PeerLink link(secret, never);
        // Turns an error in the script into an Ending, so a test can check how the phone refused.
        // The link is closed with that outcome in either case.
        const Bus::Ending ending = Bus::attempt([&] {
            link.connectTo(Bus::nearFieldPeer(pc->core(), "phone"));
            script(link);
        });
        link.close(ending.outcome);
        return ending;
    }

    QByteArray secret() { return pc->core().devices().nearFieldSecret(); }

    void expectOnlyTheFileHasArrived()
    {
        // Demands exactly one name, so a part left behind or a second copy fails the test too.
        EXPECT_THAT(namesIn(downloads), ElementsAre("film.bin"));
        // Compared inside EXPECT_TRUE, which keeps a mismatch from printing megabytes of content.
        EXPECT_TRUE(readFile(downloads + "/film.bin") == content);
    }

    TestServer server;
    std::optional<BusDevice> pc;
    std::optional<BusDevice> phone;
    std::shared_ptr<Answers> notices;
    std::shared_ptr<Answers> pcNotices;
    const QString downloads = host().path("phone/downloads");
    // 12,582,929 bytes: enough to be caught halfway, and the odd 17 make the last block a partial
    // one.
    const QByteArray content = noise(12 * mebibyte + 17);
    const QString source = writeFile(host().path("film.bin"), content);
};

} // namespace

TEST_F(NearFieldTest, AFileOnTwoChannelsArrivesDirectlyAndItsMessageHasTheSameClientId)
{
    const auto channels = pc->listen(Operations::TaskChannelNotice);
    const auto answers = send(BothChannels);
    expectOnlyTheFileHasArrived();

    const QJsonObject notice = channels->at(0).json();
    EXPECT_EQ(notice["extraJson"], R"({"msgId":"7"})");
    EXPECT_EQ(notice["list"][0]["state"], 2);
    // One entry for each of the two channels, the direct one and the one by way of the server.
    EXPECT_EQ(notice["list"][0]["subList"].toArray().size(), 2);
    EXPECT_EQ(statusesOf(*answers, "ping").value(0)["channelCount"], 2);

    const QJsonObject sent = endOf(*answers, "phone");
    EXPECT_EQ(statusesOf(*answers, "phone").first()["detailTranslateStatus"], 3);
    EXPECT_EQ(sent["detailTranslateStatus"], 8);
    EXPECT_EQ(sent["taskType"], 0);
    EXPECT_EQ(sent["isSender"], true);
    EXPECT_EQ(sent["inputFilePath"], source);
    EXPECT_EQ(endOf(*answers, "temp")["transferStatus"], Finished);

    const QJsonObject received = endOf(*notices, "pc");
    EXPECT_EQ(statusesOf(*notices, "pc").first()["detailTranslateStatus"], 3);
    EXPECT_EQ(received["detailTranslateStatus"], 8);
    EXPECT_EQ(received["taskType"], 1);
    EXPECT_EQ(received["action"], "relvane");
    EXPECT_EQ(received["outputFilePath"], downloads + "/film.bin");
    EXPECT_EQ(received["msg"]["body"]["content"], "the body");
    EXPECT_EQ(ownerOf(received), ownerOf(sent));
    // Without this, two missing ids would pass as equal above.
    EXPECT_FALSE(ownerOf(received).isEmpty());

    const QString message = QString(R"({"taskId":%1,"request":{"targets":[],)"
                                    R"("body":{"action":"relvane","version":1,"content":"{}"}}})")
                                .arg(answers->at(0).taskId);
    const QJsonObject ack = pc->ask(Operations::SendMsgByTaskId, message).json();
    EXPECT_EQ(ack["status_info"]["code"], 0);
    EXPECT_GT(ack["client_id"].toDouble(), 0);
    // The message that follows the file carries the client id that the receiver saw with the file,
    // so the two can be matched.
    EXPECT_EQ(ack["client_id"], received["clientId"]);
}

TEST_F(NearFieldTest, EveryDeviceInReachGetsItAndOneOutOfReachIsOnlyCountedAsLost)
{
    BusDevice tablet(server, "tablet");
    tablet.ask(Operations::RegisterReceiveInfo);
    BusDevice laptop(server, "laptop");
    // A stale record: the port is now that of another device.
    laptop.core().devices().setNearFieldAddress("127.0.0.1",
                                                phone->core().devices().self().netInfo.port);
    // Phone, tablet and laptop: the stale record counts as a peer until it is tried.
    ASSERT_TRUE(waitUntil([&] { return Bus::nearFieldPeers(pc->core()).size() == 3; }));

    const auto answers = send();
    expectOnlyTheFileHasArrived();
    EXPECT_TRUE(readFile(host().path("tablet/downloads/film.bin")) == content);
    EXPECT_EQ(statusesOf(*answers, "ping").value(0)["loseChannelList"], QJsonArray{"laptop"});
    EXPECT_THAT(statusesOf(*answers, "laptop"), IsEmpty());
}

TEST_F(NearFieldTest, WithoutAnyDeviceTheSendFails)
{
    phone.reset();
    // Without this wait the pc might still try the phone it remembers, and the send would fail in
    // another way.
    ASSERT_TRUE(pc->waitToSee("phone", false));
    const auto answers = send();
    EXPECT_EQ(statusesOf(*answers, "ping").value(0)["channelCount"], 0);
    // There is no device to report on, so the end comes under an empty name.
    EXPECT_EQ(endOf(*answers, "")["detailTranslateStatus"], 10);
}

TEST_F(NearFieldTest, ANameThatIsTakenMeanwhileIsNotReplaced)
{
    const auto task = sendAndHold();
    // The name was free when the transfer began. It is taken now, so the receiver has to look
    // again when it stores the file, and chooses film(1).bin.
    writeFile(downloads + "/film.bin", "mine");
    task->letGo();

    EXPECT_EQ(endOf(*notices, "pc")["outputFilePath"], downloads + "/film(1).bin");
    EXPECT_EQ(readFile(downloads + "/film.bin"), "mine");
    EXPECT_TRUE(readFile(downloads + "/film(1).bin") == content);
}

TEST_F(NearFieldTest, APausedSendGoesOnFromItsOffsetEvenAfterARestart)
{
    auto task = sendAndHold();
    task->stop(*pc);
    const QJsonObject paused = endOf(task->answers(), "phone");
    EXPECT_EQ(paused["detailTranslateStatus"], 5);
    EXPECT_EQ(endOf(*notices, "pc")["detailTranslateStatus"], 5);
    // A part is kept under another name, so nobody takes it for the whole file.
    EXPECT_FALSE(QFile::exists(downloads + "/film.bin"));

    // Drops whatever the pc held in memory; the task id must be enough to find the send again.
    restartPc();
    waitUntilAcquainted();
    const auto answers = pc->send(Operations::RecoverTask, {}, task->taskId());
    const QJsonObject finished = endOf(*answers, "phone");
    EXPECT_EQ(finished["detailTranslateStatus"], 8);
    EXPECT_EQ(finished["taskId"], paused["taskId"]);
    // The first offset equals the size reported at the pause, so nothing is sent twice and nothing
    // is skipped.
    EXPECT_EQ(firstOffsetOf(*answers, "phone"), paused["outputFileSizeInByte"].toInt());
    expectOnlyTheFileHasArrived();
}

TEST_F(NearFieldTest, ASendWhoseFileHasChangedIsNotTakenUpAgain)
{
    // The first change shows in the size. The second keeps the size and puts the times back, which
    // leaves the inode's change time to give it away.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"grown", [&] { writeFile(source, noise(content.size() + 1)); }},
        {"rewritten in place, its times set back", [&] { rewriteInPlace(source); }},
    };
    for (const auto& [how, change] : changes) {
        notices->clear();
        auto task = sendAndHold();
        // Read before the stop, while the first notice since clear() is surely that of this round.
        const QString owner = QString(R"({"ownerId":"%1"})").arg(ownerOf(notices->at(0).json()));
        task->stop(*pc);
        waitUntilDone(task->answers());
        change();

        // Both ways to resume must refuse. By task id that is an error code; by owner id it is a
        // reply with success set to false.
        EXPECT_NE(pc->ask(Operations::RecoverTask, {}, task->taskId()).code, 0) << how;
        EXPECT_EQ(pc->ask(Operations::ResumeByOwnerId, owner).json()["success"], false) << how;
        EXPECT_FALSE(QFile::exists(downloads + "/film.bin")) << how;
    }
}

TEST_F(NearFieldTest, ASendWhoseFileIsRewrittenInPlaceOnTheWayEndsAsChangedAndIsNotStored)
{
    const auto task = sendAndHold();
    rewriteInPlace(source);
    task->letGo();

    const QJsonObject failed = endOf(task->answers(), "phone");
    EXPECT_EQ(failed["transferStatus"], Failed);
    EXPECT_EQ(failed["errorCode"], 5);
    // Leaves open how the receiver ends, as long as it does not report a complete file.
    EXPECT_NE(endOf(*notices, "pc")["transferStatus"], Finished);
    EXPECT_FALSE(QFile::exists(downloads + "/film.bin"));
}

TEST_F(NearFieldTest, ASendWhoseFileIsOnlyMovedOrGivenOtherRightsOnTheWayArrivesWhole)
{
    const QString moved = source + ".moved";
    const QFile::Permissions rights = QFile::permissions(source);
    struct Change
    {
        const char* how;
        std::function<bool()> make;
        std::function<bool()> undo;
    };
    // Either change may touch the inode's change time although the content stays the same, so that
    // time alone must not fail a send. The open file stays readable under its new name or rights.
    const Change changes[] = {
        {"moved", [&] { return QFile::rename(source, moved); },
         [&] { return QFile::rename(moved, source); }},
        {"given other rights", [&] { return QFile::setPermissions(source, QFile::ReadOwner); },
         [&] { return QFile::setPermissions(source, rights); }},
    };
    for (const Change& change : changes) {
        notices->clear();
        // Otherwise the second round would be stored as film(1).bin and the check would read the
        // file of the first.
        QFile::remove(downloads + "/film.bin");
        const auto task = sendAndHold();
        // Checked, because a change that did not happen would let the test pass without testing
        // anything.
        ASSERT_TRUE(change.make()) << change.how;
        task->letGo();

        EXPECT_EQ(endOf(task->answers(), "phone")["transferStatus"], Finished) << change.how;
        EXPECT_TRUE(readFile(downloads + "/film.bin") == content) << change.how;
        ASSERT_TRUE(change.undo()) << change.how;
    }
}

TEST_F(NearFieldTest, ASendResumedFromARecordWithoutTheChangeTimeGoesOnAndStillSeesARewrite)
{
    const QString journal = host().path("pc/state/transfers");
    // Matches a time that is set, not a 0, so a record without one is not counted below.
    const QRegularExpression changeTime(R"("changed":[1-9]\d*,)");
    for (const bool isRewritten : {true, false}) {
        // A stamp of its own, so that the send is no retry of the one before.
        writeFile(source, content);
        notices->clear();
        auto task = sendAndHold();
        task->stop(*pc);
        waitUntilDone(task->answers());

        // As the records were before they kept the inode's change time.
        pc.reset();
        int stripped = 0;
        for (const QString& name : QDir(journal).entryList({"*.json"})) {
            const QString record = QString::fromUtf8(readFile(journal + '/' + name));
            if (!record.contains(changeTime))
                continue;
            writeFile(journal + '/' + name, QString(record).remove(changeTime).toUtf8());
            ++stripped;
        }
        // Exactly one record has to lose its time: with none the resumed send would still have it,
        // and the test would prove nothing.
        ASSERT_EQ(stripped, 1);
        restartPc();
        waitUntilAcquainted();

        // The resumed send is held too, so the rewrite happens while it runs. Without a recorded
        // time it has to go by what it sees from its own start on.
        HeldTask resumed(*pc, Operations::RecoverTask, {}, task->taskId());
        if (isRewritten)
            rewriteInPlace(source);
        resumed.letGo();
        const QJsonObject end = endOf(resumed.answers(), "phone");
        // Above 0, the send was taken up and not begun anew.
        EXPECT_GT(firstOffsetOf(resumed.answers(), "phone"), 0) << isRewritten;
        EXPECT_EQ(end["transferStatus"], isRewritten ? Failed : Finished);
        EXPECT_EQ(end["errorCode"], isRewritten ? 5 : 0);
        EXPECT_EQ(readFile(downloads + "/film.bin") == content, !isRewritten);
    }
}

TEST_F(NearFieldTest, AfterTheReceiverWentAwayARetryGoesOnAndAFurtherOneCopiesNothing)
{
    const auto task = sendAndHold();
    // The receiver vanishes in the middle, which counts as a failure, 10, and not as a pause.
    phone.reset();
    task->letGo();
    const QJsonObject failed = endOf(task->answers(), "phone");
    EXPECT_EQ(failed["detailTranslateStatus"], 10);

    restartPhone();
    // A new request for the same file, not a RecoverTask. It is recognised as a retry: it goes on
    // from an offset and keeps the client id.
    const auto retry = send();
    EXPECT_GT(firstOffsetOf(*retry, "phone"), 0);
    EXPECT_EQ(endOf(*retry, "phone")["clientId"], failed["clientId"]);
    expectOnlyTheFileHasArrived();

    const int noticeCount = notices->size();
    EXPECT_EQ(endOf(*send(), "phone")["detailTranslateStatus"], 8);
    // The third send reports success while the phone hears nothing new, so the file it already has
    // was not sent again.
    EXPECT_EQ(notices->size(), noticeCount);
    expectOnlyTheFileHasArrived();
}

TEST_F(NearFieldTest, AReceiverThatPausedCanAskForTheRest)
{
    const auto task = sendAndHold();
    // The phone knows the transfer under a task id of its own, which its notices carry.
    const qint64 receiveId = notices->at(0).taskId;
    task->letGoAfter(*phone, Operations::StopTask, {}, receiveId);
    EXPECT_EQ(endOf(task->answers(), "phone")["detailTranslateStatus"], 5);
    waitUntilDone(task->answers());

    notices->clear();
    EXPECT_EQ(phone->ask(Operations::RecoverTask, {}, receiveId).code, 0);
    // The phone asked for the rest, so no request of the pc is there to answer; its side of the
    // transfer shows up in its notices.
    EXPECT_EQ(endOf(*pcNotices, "phone")["detailTranslateStatus"], 8);
    EXPECT_GT(firstOffsetOf(*notices, "pc"), 0);
    expectOnlyTheFileHasArrived();
}

TEST_F(NearFieldTest, ASenderThatWasBusyHearsThatTheReceiverPaused)
{
    const auto task = sendAndHold();
    const qint64 receiveId = notices->at(0).taskId;
    // Answered once the phone has let go of the connection, while the sender stands still.
    EXPECT_EQ(phone->ask(Operations::StopTask, {}, receiveId).code, 0);
    EXPECT_EQ(endOf(*notices, "pc")["detailTranslateStatus"], 5);

    task->letGo();
    // The sender finds the connection closed when it goes on, and must still learn that this was a
    // pause and not a failure.
    EXPECT_EQ(endOf(task->answers(), "phone")["detailTranslateStatus"], 5);
}

TEST_F(NearFieldTest, ADownloadGoesOnFromWhatNearFieldBrought)
{
    const auto task = sendAndHold(BothChannels);
    // Stops the direct channel alone; the one by way of the server runs to its end and yields the
    // id of the stored file.
    task->letGoAfter(*phone, Operations::StopTask, {}, notices->at(0).taskId);
    const QString fileId = endOf(task->answers(), "temp")["outputFilePath"].toString();

    const auto answers = phone->send(Operations::DownloadFile,
                                     downloadBody(fileId, content.size(), downloads + "/film.bin"));
    EXPECT_EQ(endOf(*answers, "temp")["transferStatus"], Finished);
    // The download begins where the direct transfer stopped, with the bytes that it left on the
    // phone.
    EXPECT_EQ(firstOffsetOf(*answers, "temp"),
              endOf(*notices, "pc")["outputFileSizeInByte"].toInt());
    expectOnlyTheFileHasArrived();
}

TEST_F(NearFieldTest, CancellingLeavesNothingOnTheOtherDevice)
{
    const auto task = sendAndHold();
    const QString owner = QString(R"({"ownerId":"%1"})").arg(ownerOf(notices->at(0).json()));
    // The owner id names what to cancel, so no task id is given: -1.
    task->letGoAfter(*pc, Operations::CancelByOwnerId, owner, -1);

    EXPECT_EQ(endOf(task->answers(), "phone")["detailTranslateStatus"], 9);
    EXPECT_EQ(endOf(*notices, "pc")["detailTranslateStatus"], 9);
    EXPECT_THAT(namesIn(downloads), IsEmpty());
    // Neither a part nor a record may remain, so there is nothing to take up again.
    EXPECT_NE(phone->ask(Operations::RecoverTask, {}, notices->at(0).taskId).code, 0);
}

TEST_F(NearFieldTest, AFileThatShrinksFailsOnEveryChannel)
{
    const auto task = sendAndHold(BothChannels);
    // Cuts the file below what has been promised. The missing bytes cannot be read on either
    // channel, so both must fail and the receiver must not store a short file.
    QFile::resize(source, mebibyte);
    task->letGo();

    EXPECT_EQ(endOf(task->answers(), "phone")["detailTranslateStatus"], 10);
    EXPECT_EQ(endOf(task->answers(), "temp")["transferStatus"], Failed);
    EXPECT_EQ(endOf(*notices, "pc")["detailTranslateStatus"], 10);
    EXPECT_FALSE(QFile::exists(downloads + "/film.bin"));
}

TEST_F(NearFieldTest, AFullDiskFailsOnBothDevicesAndLeavesNothing)
{
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Restores the limit however the test ends, as it holds for the whole process and later tests
    // write files too.
    const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_FSIZE, &before); });
    // Lowers just the soft limit. With the hard one untouched, the process may raise it again
    // without privileges.
    const rlimit small{mebibyte, before.rlim_max};
    // A write past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error, much as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);

    EXPECT_EQ(endOf(*send(), "phone")["detailTranslateStatus"], 10);
    EXPECT_EQ(endOf(*notices, "pc")["detailTranslateStatus"], 10);
    EXPECT_THAT(namesIn(downloads), IsEmpty());
}

TEST_F(NearFieldTest, ADamagedPartIsNeverPassedOffAsTheFile)
{
    sendAndHold()->stop(*pc);
    endOf(*notices, "pc");
    // The folder holds the part and nothing else, so its first name is the one to damage.
    writeFile(downloads + '/' + namesIn(downloads).value(0), "something else");

    // The first retry builds on the damaged part, fails and removes it. That lets the next one
    // start afresh and succeed.
    EXPECT_EQ(endOf(*send(), "phone")["detailTranslateStatus"], 10);
    EXPECT_THAT(namesIn(downloads), IsEmpty());
    EXPECT_EQ(endOf(*send(), "phone")["detailTranslateStatus"], 8);
    expectOnlyTheFileHasArrived();
}

TEST_F(NearFieldTest, AStrangerGetsNothingAndWritesNothing)
{
    const Bus::Peer peer = Bus::nearFieldPeer(pc->core(), "phone");
    EXPECT_EQ(peer.host, "127.0.0.1");
    QTcpSocket plain;
    plain.connectToHost(peer.host, peer.port);
    // The length is given because the bytes contain zeros, at the first of which a plain literal
    // would end.
    plain.write(QByteArray("O\0\0\0\x7f", 5) + offerOf(someId, "a", 0));
    // The test does not hang up itself, so the phone has to end the connection.
    EXPECT_TRUE(waitUntil([&] { return plain.state() == QAbstractSocket::UnconnectedState; }));

    // One guess is empty, the other has the right length but the wrong bytes.
    for (const QByteArray& guess : {QByteArray(), noise(secret().size())})
        EXPECT_FALSE(talk(guess, [](Bus::PeerLink&) {}).isFinished());

    EXPECT_EQ(notices->size(), 0);
    // Not even the folder has been made, so the refusal came before anything was prepared for a
    // file.
    EXPECT_FALSE(QFile::exists(downloads));
    send();
    expectOnlyTheFileHasArrived();
}

TEST_F(NearFieldTest, APeersNameStaysInsideTheFolder)
{
    // 400 letters of two bytes each exceed the 255 bytes that common file systems allow for a
    // name. The last 129 characters, 125 letters and ".txt", make 254 bytes; one letter more would
    // be 256. The ending is kept.
    const QString longName = QString(400, u'é') + ".txt";
    // Folders are cut off at both kinds of slash, which leaves up.txt three times; the later two
    // are numbered. Nothing usable is left of "..", so it gets a name of its own.
    const QList<std::pair<QString, QString>> cases = {
        {"../../up.txt", "up.txt"},      {host().path("up.txt"), "up(1).txt"},
        {"..\\up.txt", "up(2).txt"},     {"..", "unnamed"},
        {longName, longName.right(129)},
    };
    QStringList expected;
    for (const auto& [name, stored] : cases) {
        // With a size of 0 the script may go from Accept straight to Checksum without any Data.
        const QByteArray offer = offerOf(noise(16).toHex(), name, 0);
        const Bus::Ending ending = talk(secret(), [&](Bus::PeerLink& link) {
            link.send(Bus::FrameType::Offer, offer);
            link.receive({Bus::FrameType::Accept});
            link.send(Bus::FrameType::Checksum, "2d06800538d394c2");
            link.receive({Bus::FrameType::Stored});
        });
        EXPECT_EQ(ending.reason, "") << name.toStdString();
        expected.append(stored);
    }
    EXPECT_THAT(namesIn(downloads), testing::UnorderedElementsAreArray(expected));
    // The absolute path was named in an offer and must not have been written.
    EXPECT_FALSE(QFile::exists(host().path("up.txt")));
}

TEST_F(NearFieldTest, RubbishFromAPeerIsRefused)
{
    // The first four are refused for the offer itself: no JSON, an id with a path in it, a
    // negative size, another recipient. The last is sound, but 8 bytes follow where it promised 1.
    const QByteArray offers[] = {
        "not JSON",
        offerOf("../../../x", "a", 1),
        offerOf(someId, "a", -1),
        offerOf(someId, "a", 1, "tablet"),
        offerOf(someId, "shorter than its data", 1),
    };
    for (const QByteArray& offer : offers) {
        const Bus::Ending ending = talk(secret(), [&](Bus::PeerLink& link) {
            link.send(Bus::FrameType::Offer, offer);
            link.receive({Bus::FrameType::Accept});
            link.send(Bus::FrameType::Data, "too long");
            link.receive({Bus::FrameType::Stored});
        });
        // The reason is the same for each, so the sender does not learn which check it failed.
        EXPECT_EQ(ending.reason, "the other device gave up") << offer.constData();
    }
    EXPECT_THAT(namesIn(downloads), IsEmpty());
}
