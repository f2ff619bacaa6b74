/*
 * Sends files from one device to a real message server and fetches them on another, through the
 * temporary store and the cloud store. The fixture starts a server and two devices for each test;
 * requests go out as operations, and the tests judge the status reports that come back, the files
 * on the disk and the state of the server's streams. The path that a finished upload reports
 * serves as the file's id for the download. Many tests hold a transfer midway, change something
 * around it, and then let it go on or stop it.
 */
#include "tests/host/support/transfer_fixture.h"

#include "host/bus/nats/session.h"
#include "host/bus/transfer/transfers.h"
#include "sdk/runtime/json_helper.h"

#include <QDir>
#include <QImage>
#include <QScopeGuard>

#include <limits>

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A stored file lies on the server in pieces of this size, one message each. The fixture's content
// of 12 MiB and 17 bytes thus makes 24 full chunks and one of 17 bytes.
constexpr int chunkSize = 512 * 1024;

// What a call on the transfers hands to its callback. The tests take an empty problem for success.
struct Errand
{
    QString path;
    QString problem;
};

class StoredFilesTest : public FreshDevices
{
protected:
    StoredFilesTest()
        : FreshDevices({"pc", "phone"})
    {
    }

    // Waits for the end of the upload. The answers stay in a member, so that a test can still look
    // at earlier reports, such as the first offset, or wait until the task has wound up.
    QJsonObject upload(const QString& path, int channels = TempSpace)
    {
        uploading = pc->send(Operations::SendFile, sendBody(path, channels));
        return endOf(*uploading, channels == Cloud ? "cloud" : "temp");
    }

    QString store(const QString& path, int channels = TempSpace)
    {
        const QJsonObject end = upload(path, channels);
        EXPECT_EQ(end["transferStatus"], Finished);
        return end["outputFilePath"].toString();
    }

    QJsonObject download(const QString& fileId, qint64 size)
    {
        // The target is fixed, but the file may end up under another name, which the final status
        // gives in outputFilePath.
        downloading = phone.send(Operations::DownloadFile, downloadBody(fileId, size, target));
        return endOf(*downloading, "temp");
    }

    void expectItDownloads(const QJsonObject& uploaded)
    {
        const QString fileId = uploaded["outputFilePath"].toString();
        EXPECT_EQ(download(fileId, content.size())["transferStatus"], Finished);
        EXPECT_TRUE(readFile(target) == content);
    }

    // Turns a call that answers through a callback into one that returns its result. The recorder
    // is shared with the callback, which may still run after the wait has given up; in that case
    // the check fails and an Errand with two empty strings comes back.
    Errand run(auto errand, const auto&... arguments)
    {
        const auto results = std::make_shared<Recorder<Errand>>();
        std::invoke(errand, phone.core().transfers(), arguments...,
                    [results](const QString& path, const QString& problem) {
                        results->add({path, problem});
                    });
        EXPECT_TRUE(waitUntil([&] { return results->size() > 0; }));
        return results->all().value(0);
    }

    // Asks the server anew at each call, so the counts and limits are those of the moment.
    Bus::Nats::StreamInfo streamInfo(const QByteArray& leaf)
    {
        const Bus::Connection& connection = phone.core().connection();
        Bus::Nats::StreamInfo info;
        Bus::Nats::check(js_GetStreamInfo(Bus::Nats::out(info), connection.session()->jetStream(),
                                          connection.storeName(leaf).constData(), nullptr, nullptr),
                         "looking at a stream");
        return info;
    }

    // The order of these members matters: the devices connect to the server, so it is built before
    // them and destroyed after them, and the paths and contents further down use the ones above.
    TestServer server;
    // Optional, so that a test can destroy this device and build it again under the same name, as
    // a restart would.
    std::optional<BusDevice> pc{std::in_place, server, "pc"};
    BusDevice phone{server, "phone"};
    std::shared_ptr<Answers> uploading;
    std::shared_ptr<Answers> downloading;
    const QByteArray content = noise(12 * mebibyte + 17);
    const QString source = writeFile(host().path("film.bin"), content);
    const QString downloads = host().path("phone/downloads");
    const QString target = downloads + "/film.bin";
};

} // namespace

TEST_F(StoredFilesTest, FilesOfAnySizeComeBackTheSameInPlaceOfTheReservedName)
{
    // The sizes lie around the edges of a chunk: nothing at all, one byte, exactly one chunk, one
    // byte more, and 10485759 bytes, which is one byte short of twenty chunks.
    for (const int size : {0, 1, chunkSize, chunkSize + 1, 20 * chunkSize - 1}) {
        const QByteArray data = noise(size);
        const QString fileId = store(writeFile(source, data));
        // Creates the empty file that reserves the name. If the download did not replace it, the
        // folder would hold film(1).bin as well.
        writeFile(target);
        EXPECT_EQ(download(fileId, size)["transferStatus"], Finished) << size;
        EXPECT_TRUE(readFile(target) == data) << size;
        EXPECT_THAT(namesIn(downloads), ElementsAre("film.bin"));
    }
    // Messages in the temporary store expire by age, while a MaxAge of 0, as the cloud store has,
    // means that they stay.
    EXPECT_GT(streamInfo("temp")->Config->MaxAge, 0);
}

TEST_F(StoredFilesTest, ADownloadTakesTheNextFreeNameRatherThanAFileThatHoldsItsOwn)
{
    const QString fileId = store(source);
    const std::function<void()> holders[] = {
        [&] { writeFile(target, "the user's own"); },
        [&] { QFile::link(writeFile(host().path("empty.bin")), target); },
    };
    for (const auto& holdTheName : holders) {
        // Without a fresh folder, film(1).bin from the round before would still be there and the
        // next free name would be another.
        ASSERT_TRUE(QDir(downloads).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(downloads));
        holdTheName();
        const QFileInfo before(target);
        const QJsonObject end = download(fileId, content.size());
        EXPECT_EQ(end["transferStatus"], Finished);
        EXPECT_EQ(end["outputFilePath"], downloads + "/film(1).bin");
        EXPECT_TRUE(readFile(downloads + "/film(1).bin") == content);
        EXPECT_EQ(QFileInfo(target).size(), before.size());
        EXPECT_EQ(QFileInfo(target).isSymLink(), before.isSymLink());
    }
}

TEST_F(StoredFilesTest, OnlyTheEmptyFileThatHeldTheNameWhenTheDownloadWasAskedForGivesWay)
{
    const QString fileId = store(source);
    const QString moved = downloads + "/moved.bin";
    // Each case says whether an empty file holds the name when the download is asked for, what
    // happens while the download is held, and whether the file then at the target may be replaced.
    const struct
    {
        const char* holder;
        bool heldWhenAsked;
        std::function<void()> meanwhile;
        bool givesWay;
    } cases[] = {
        {"the empty file that held the name", true, [] {}, true},
        {"a program's file, begun while the file came", false, [&] { writeFile(target); }, false},
        // The first stays, so that the second cannot have its inode.
        {"another empty file in its place", true,
         [&] {
             QFile::rename(target, moved);
             writeFile(target);
         },
         false},
    };
    for (const auto& [holder, heldWhenAsked, meanwhile, givesWay] : cases) {
        SCOPED_TRACE(holder);
        ASSERT_TRUE(QDir(downloads).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(downloads));
        if (heldWhenAsked)
            writeFile(target);
        HeldTask task(phone, Operations::DownloadFile,
                      downloadBody(fileId, content.size(), target));
        // By now the download has been asked for but cannot finish, so this change falls between
        // the two moments at which the target matters.
        meanwhile();
        task.letGo();

        const QJsonObject end = endOf(task.answers(), "temp");
        const QString taken = givesWay ? target : downloads + "/film(1).bin";
        EXPECT_EQ(end["transferStatus"], Finished);
        EXPECT_EQ(end["outputFilePath"], taken);
        EXPECT_TRUE(readFile(taken) == content);
        EXPECT_TRUE(QFileInfo(target).isFile());
        // A file that does not give way must still be empty, with the content beside it in
        // film(1).bin.
        EXPECT_EQ(QFileInfo(target).size(), givesWay ? content.size() : 0);
    }
}

TEST_F(StoredFilesTest, APausedUploadGoesOnFromItsOffsetEvenAfterARestart)
{
    HeldTask task(*pc, Operations::SendFile, sendBody(source, TempSpace));
    task.stop(*pc);
    const QJsonObject paused = endOf(task.answers(), "temp");
    EXPECT_EQ(paused["transferStatus"], Paused);
    // An upload that is only partly on the server is refused with the same code as a file that is
    // not there.
    EXPECT_EQ(download(paused["outputFilePath"].toString(), content.size())["errorCode"], 2);

    // The old device is destroyed before the new one is built, so what the upload needs to go on
    // must have been kept outside the running device.
    pc.emplace(server, "pc");
    const QJsonObject finished = upload(source);
    // An upload begun anew would report an offset below 1048576 bytes first.
    EXPECT_GE(firstOffsetOf(*uploading, "temp"), 2 * chunkSize);
    EXPECT_NE(finished["taskId"], paused["taskId"]);
    EXPECT_EQ(finished["clientId"], paused["clientId"]);
    expectItDownloads(finished);
}

TEST_F(StoredFilesTest, AFileThatChangedWhilePausedIsSentAnew)
{
    // One byte shorter than the content that replaces it under the same path, so chunks sent
    // before the pause must not be joined with the new ones.
    const QString path = writeFile(host().path("other.bin"), noise(content.size() - 1));
    HeldTask(*pc, Operations::SendFile, sendBody(path, TempSpace)).stop(*pc);
    expectItDownloads(upload(writeFile(path, content)));
}

TEST_F(StoredFilesTest, ARetryTakesOverFromARunningUploadWithoutEndingItsChannel)
{
    HeldTask first(*pc, Operations::SendFile, sendBody(source, TempSpace));
    const auto second = pc->send(Operations::SendFile, sendBody(source, TempSpace));
    // Requests are handled in order, so the answer to this one shows that the second upload has
    // been taken in before the first may go on.
    pc->ask(Operations::RecoverTask);
    first.letGo();

    expectItDownloads(endOf(*second, "temp"));
    waitUntilDone(first.answers());
    // The first upload ends without a final status of its own, since the second now speaks for the
    // same file.
    EXPECT_EQ(statusesOf(first.answers(), "temp").last()["transferStatus"], Running);
}

TEST_F(StoredFilesTest, AnUploadThatWaitsForItsTurnCanBeStopped)
{
    // Three held uploads take up all the turns, so the fourth and fifth must wait. A list builds
    // its elements in place and never moves them.
    std::list<HeldTask> running;
    for (const char* msgId : {"1", "2", "3"})
        running.emplace_back(*pc, Operations::SendFile, sendBody(source, TempSpace, msgId));
    const auto waiting = pc->send(Operations::SendFile, sendBody(source, TempSpace, "4"));
    const auto next = pc->send(Operations::SendFile, sendBody(source, TempSpace, "5"));

    EXPECT_EQ(waiting->at(0).json()["transferStatus"], Waiting);
    pc->ask(Operations::StopTask, {}, waiting->at(0).taskId);
    EXPECT_EQ(statusesOf(*waiting, "temp").last()["transferStatus"], Paused);
    // Stopping a waiting upload frees no turn, so the fifth has still reported nothing beyond its
    // first status.
    EXPECT_EQ(statusesOf(*next, "temp").size(), 1);

    // Destroying the held tasks lets them go, and the fifth upload gets its turn.
    running.clear();
    EXPECT_EQ(endOf(*next, "temp")["transferStatus"], Finished);
}

TEST_F(StoredFilesTest, WhenTheServerDiesAnUploadFailsAndCanBeTakenUpAgain)
{
    HeldTask task(*pc, Operations::SendFile, sendBody(source, TempSpace));
    server.kill();
    task.letGo();
    const QJsonObject failed = endOf(task.answers(), "temp");
    EXPECT_EQ(failed["transferStatus"], Failed);
    EXPECT_EQ(failed["errorCode"], 3);

    // Both devices must first have noticed the loss. Otherwise the later wait for them to be
    // online could be met by the old state, before they have connected again.
    const auto allAre = [&](bool online) {
        return waitUntil([&] {
            return pc->core().connection().isOnline() == online
                   && phone.core().connection().isOnline() == online;
        });
    };
    ASSERT_TRUE(allAre(false));
    server.start();
    ASSERT_TRUE(allAre(true));
    expectItDownloads(upload(source));
}

TEST_F(StoredFilesTest, APausedDownloadGoesOnUnlessItsMessageIsDeleted)
{
    const QJsonObject uploaded = upload(source);
    const QString body =
        downloadBody(uploaded["outputFilePath"].toString(), content.size(), target);
    HeldTask deleted(phone, Operations::DownloadFile, body);
    deleted.stop(phone);
    // The pause keeps one file, the part received so far. Stopping the paused task once more
    // deletes it.
    EXPECT_EQ(namesIn(downloads).size(), 1);
    phone.ask(Operations::StopTask, {}, deleted.taskId());
    EXPECT_THAT(namesIn(downloads), IsEmpty());

    HeldTask paused(phone, Operations::DownloadFile, body);
    paused.stop(phone);
    const QJsonObject status = endOf(paused.answers(), "temp");
    EXPECT_EQ(status["transferStatus"], Paused);
    EXPECT_FALSE(QFile::exists(target));
    // With the first chunk gone from the server, only a download that goes on can succeed.
    const Bus::Connection& connection = phone.core().connection();
    // Messages in a stream count from 1, and this upload was the first, so number 1 is its first
    // chunk.
    ASSERT_EQ(js_DeleteMsg(connection.session()->jetStream(),
                           connection.storeName("temp").constData(), 1, nullptr, nullptr),
              NATS_OK);
    expectItDownloads(uploaded);
}

TEST_F(StoredFilesTest, ADownloadDeletedAsItPausesLeavesNothing)
{
    const QJsonObject uploaded = upload(source);
    // The download's reports hold it twice: amid the file, and at the end that the pause brings,
    // before the task has wound up.
    struct Turns
    {
        Answers answers;
        std::atomic<int> held = 0;
        std::atomic<int> allowed = 0;
    };
    const auto turns = std::make_shared<Turns>();
    const auto allowTurns = [&](int count) {
        turns->allowed = count;
        turns->allowed.notify_all();
    };
    // An assertion that fails leaves the test early. Without this guard the callback would then
    // wait for ever, and the thread that runs it with it.
    const auto releaseAll = qScopeGuard([&] { allowTurns(std::numeric_limits<int>::max()); });
    const auto recordAndHold = [turns](int, const std::string& text) {
        Answer answer;
        communicationContentFromJson(answer, text);
        turns->answers.add(answer);
        if (answer.json()["outputFileSizeInByte"].toInt() > 0) {
            const int turn = ++turns->held;
            // The wait returns at once if the value has changed since it was read, so a
            // notification between the two is not lost. The loop reads again because a change need
            // not reach this turn yet.
            for (int allowed = turns->allowed; allowed < turn; allowed = turns->allowed)
                turns->allowed.wait(allowed);
        }
        return CobLifeState::Alive;
    };
    qint64 taskId = -1;
    const QString body =
        downloadBody(uploaded["outputFilePath"].toString(), content.size(), target);
    // Goes to the dispatcher directly, so that the test's own callback gets the reports and can
    // block them. The last argument hands over the task's id, which the stops need.
    phone.core().dispatcher().send(communicationContentToJson(CommunicationContent{
                                       .operation = Operations::DownloadFile, .body = body}),
                                   recordAndHold, [&](qint64 id) { taskId = id; });

    // Requests are handled in order, and a recovery of a download is refused at once.
    const auto stopThenAllow = [&](int count) {
        const auto stopping = phone.send(Operations::StopTask, {}, taskId);
        // Waits for its answer, which shows that the stop sent before it has been taken in while
        // the report is still held.
        phone.ask(Operations::RecoverTask);
        allowTurns(count);
        return stopping;
    };
    ASSERT_TRUE(waitUntil([&] { return turns->held == 1; }));
    const auto pausing = stopThenAllow(1);
    ASSERT_TRUE(waitUntil([&] { return turns->held == 2; }));
    EXPECT_EQ(turns->answers.all().last().json()["transferStatus"], Paused);

    // The second stop arrives while the report of the pause is still held. It must delete the part
    // file even though the task has not finished pausing.
    const auto deleting = stopThenAllow(2);
    EXPECT_EQ(deleting->at(0).code, 0);
    EXPECT_EQ(pausing->at(0).code, 0);
    EXPECT_THAT(namesIn(downloads), IsEmpty());
}

TEST_F(StoredFilesTest, ChunksMayLieInAnyOrderButNoneMayBeMissing)
{
    const QJsonObject uploaded = upload(source);
    const QString fileId = uploaded["outputFilePath"].toString();
    const Bus::Connection& connection = phone.core().connection();
    const auto session = connection.session();
    // Chunks count from 0 and messages from 1, so chunk 3, the bytes from 1572864 to 2097151, is
    // message 4.
    const QByteArray chunk = content.mid(3 * chunkSize, chunkSize);
    const QByteArray subject = connection.subject("temp." + fileId.toLatin1() + ".3");

    ASSERT_EQ(js_DeleteMsg(session->jetStream(), connection.storeName("temp").constData(), 4,
                           nullptr, nullptr),
              NATS_OK);
    EXPECT_EQ(download(fileId, content.size())["errorCode"], 2);

    // Published again, the chunk lands behind all the others. The download can only succeed if it
    // places chunks by the number in their subject and not by their order in the stream.
    ASSERT_EQ(js_Publish(nullptr, session->jetStream(), subject.constData(), chunk.constData(),
                         chunk.size(), nullptr, nullptr),
              NATS_OK);
    expectItDownloads(uploaded);
}

TEST_F(StoredFilesTest, AFileThatIsNotThereCountsAsExpired)
{
    const QString fileId = store(source);
    // The file is there but its size is not the one asked for, which has a code of its own, unlike
    // a file that is gone.
    EXPECT_EQ(download(fileId, content.size() + 1)["errorCode"], 1);
    EXPECT_EQ(run(&Bus::Transfers::cleanTempSpace).problem, "");

    // Besides the id of the file just cleaned away, these are ids that must not reach a subject or
    // a path as they are: an asterisk matches any one token of a subject, and a space is not
    // allowed in one.
    for (const QString& id : QStringList{fileId, "", "*", "../../a", "a b"}) {
        const QJsonObject end = download(id, content.size());
        EXPECT_EQ(end["transferStatus"], Failed) << id.toStdString();
        EXPECT_EQ(end["errorCode"], 2) << id.toStdString();
    }
    EXPECT_THAT(namesIn(downloads), IsEmpty());
}

TEST_F(StoredFilesTest, WhatIsNoRegularFileFails)
{
    // A folder and a device exist and can be opened, and /dev/zero can be read without end, so
    // being able to open a path is not enough.
    for (const QString& path : {host().path("missing"), host().path("."), QString("/dev/zero")})
        EXPECT_EQ(upload(path)["transferStatus"], Failed) << path.toStdString();
}

TEST_F(StoredFilesTest, AnUploadWhoseFileChangesOnTheWaySaysSoAndLeavesNothingToFetch)
{
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"written anew", [&] { writeFile(source, noise(content.size())); }},
        {"rewritten in place, its times set back", [&] { rewriteInPlace(source); }},
    };
    for (const int channels : {TempSpace, Cloud}) {
        for (const auto& [how, change] : changes) {
            const std::string what = std::string(how) + (channels == Cloud ? " to the cloud" : "");
            HeldTask task(*pc, Operations::SendFile, sendBody(source, channels));
            change();
            task.letGo();

            const QJsonObject failed = endOf(task.answers(), channels == Cloud ? "cloud" : "temp");
            EXPECT_EQ(failed["transferStatus"], Failed) << what;
            EXPECT_EQ(failed["errorCode"], 5) << what;
            // The final status can come before the task has wound up, so the store is looked at
            // only after that.
            waitUntilDone(task.answers());
            const QString fileId = failed["outputFilePath"].toString();
            if (channels == Cloud) {
                EXPECT_NE(run(&Bus::Transfers::fetchCloudFile, fileId).problem, "") << what;
            } else {
                EXPECT_EQ(download(fileId, content.size())["transferStatus"], Failed) << what;
                // Remove returns true only if there was a file, so this checks that the failed
                // download left none at the target.
                EXPECT_FALSE(QFile::remove(target)) << what;
            }
        }
    }
    EXPECT_EQ(streamInfo("cloud")->State.Msgs, 0U);
}

TEST_F(StoredFilesTest, ACloudFileIsFetchedOnceAndNeverOverAChangedCopy)
{
    const QJsonObject uploaded = upload(source, Cloud);
    const auto extras = JsonHelper::convertStringToQJson(uploaded["extraJson"].toString());
    EXPECT_EQ(extras["newFileName"], "film.bin");
    EXPECT_EQ(extras["virtualPath"], "Application/Relvane/film.bin");
    EXPECT_EQ(streamInfo("cloud")->Config->MaxAge, 0);
    // Cleaning the temporary store must leave the cloud file alone, as the fetches below show.
    run(&Bus::Transfers::cleanTempSpace);

    const QString fileId = uploaded["outputFilePath"].toString();
    const QString folder = run(&Bus::Transfers::createCloudFolder).path;
    // The second fetch finds the unchanged copy and gives its path again, where a new download
    // would have made film(1).bin.
    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(run(&Bus::Transfers::fetchCloudFile, fileId).path, folder + "/film.bin");
    EXPECT_TRUE(readFile(folder + "/film.bin") == content);

    // The same length as the original, so a comparison of sizes alone would take the edited file
    // for the fetched one.
    const QByteArray edited = noise(content.size());
    writeFile(folder + "/film.bin", edited);
    EXPECT_EQ(run(&Bus::Transfers::fetchCloudFile, fileId).path, folder + "/film(1).bin");
    EXPECT_TRUE(readFile(folder + "/film.bin") == edited);
    EXPECT_NE(run(&Bus::Transfers::fetchCloudFile, "unknown").problem, "");
}

TEST_F(StoredFilesTest, ACancelledCloudUploadLeavesNothingOnTheServer)
{
    HeldTask task(*pc, Operations::SendFile, sendBody(source, Cloud));
    task.stop(*pc);
    // A stopped upload to the cloud is cancelled, not paused as one to the temporary store is, so
    // none of its chunks are kept for later.
    EXPECT_EQ(endOf(task.answers(), "cloud")["transferStatus"], Cancelled);
    EXPECT_EQ(streamInfo("cloud")->State.Msgs, 0U);
}

TEST_F(StoredFilesTest, AFullCloudIsReportedAsSuchAndKeepsItsFiles)
{
    const QString fileId = store(writeFile(host().path("note.txt"), "kept"), Cloud);
    const Bus::Nats::StreamInfo info = streamInfo("cloud");
    // Changes the settings that the server itself returned, so that all the others go back as they
    // were. The note fits into 2 MiB; the film of over 12 MiB does not.
    info->Config->MaxBytes = 2 * mebibyte;
    ASSERT_EQ(js_UpdateStream(nullptr, phone.core().connection().session()->jetStream(),
                              info->Config, nullptr, nullptr),
              NATS_OK);

    const QJsonObject end = upload(source, Cloud);
    EXPECT_EQ(end["transferStatus"], Failed);
    EXPECT_EQ(end["detailErrorCode"], 32);
    waitUntilDone(*uploading);
    // Less than one chunk means that those of the failed upload are gone. The exact number is left
    // open because the server also counts what it stores around the 4 bytes of the note.
    EXPECT_LT(streamInfo("cloud")->State.Bytes, quint64(chunkSize));
    // The full store must refuse new messages and not drop old ones to make room, or the note
    // would be lost.
    EXPECT_EQ(readFile(run(&Bus::Transfers::fetchCloudFile, fileId).path), "kept");
}

TEST_F(StoredFilesTest, AThumbnailKeepsTheShapeAndOnlyPicturesHaveOne)
{
    QImage picture(800, 400, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(host().path("red.png")));
    const QString fileId = store(host().path("red.png"));

    const QImage small(run(&Bus::Transfers::makeThumbnail, fileId, 200).path);
    // The longer side is brought down to the limit and the other follows: 800 by 400 at 200 gives
    // 200 by 100.
    EXPECT_EQ(small.size(), QSize(200, 100));
    // Leaves room for a small loss of colour in the scaled picture.
    EXPECT_GT(small.pixelColor(5, 5).red(), 250);
    // A limit above the picture's size does not enlarge it.
    EXPECT_EQ(QImage(run(&Bus::Transfers::makeThumbnail, fileId, 5000).path).size(),
              picture.size());
    EXPECT_NE(run(&Bus::Transfers::makeThumbnail, store(source), 200).problem, "");
    // One thumbnail for each of the two limits; the file that is no picture has left none.
    EXPECT_EQ(namesIn(host().path("phone/thumbnails")).size(), 2);
}
