/*
 * Checks that a received file is flushed to the disk before it gets its final name, and that a
 * flush which fails while data still arrives fails the whole file. The wrappers with C linkage
 * take the place of the library's functions for the code under test and write to one list, which a
 * mutex guards because flushes also come from other threads. The tests then search that list for
 * entries with the path of the part file and compare their positions.
 */
#include "host/bus/transfer/outcome.h"
#include "host/bus/transfer/partial_file.h"
#include "host/bus/transfer/peer_link.h"
#include "tests/host/support/transfer_fixture.h"

#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace Testing;

// This test program stands in for the C library's calls that flush a file or give it a new name: it
// notes each with the file's path, and then makes the call. It can also have the flushes of other
// threads than the tests' fail, as a disk would report a failed write.

namespace {

std::mutex callsGuard;
QStringList calls;
// Set while the program's globals are initialised, so it holds the id of the main thread, on which
// the tests run.
const std::thread::id testThread = std::this_thread::get_id();
std::atomic<bool> flushesBehindFail = false;

void note(const QString& call, const QString& path)
{
    const std::lock_guard lock(callsGuard);
    calls.append(call + ' ' + path);
}

QString pathOf(int descriptor)
{
    // The link gives the name the file has at this moment. A flush made after the rename would be
    // noted under the new name, and so would not count as a flush of the part file.
    return QFileInfo(QString("/proc/self/fd/%1").arg(descriptor)).symLinkTarget();
}

template<typename Function>
Function* original(const char* name)
{
    // RTLD_NEXT skips this program's own definition. A plain call by name would come back to the
    // wrapper and recurse without end.
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int descriptor)
{
    note("flush", pathOf(descriptor));
    return original<int(int)>("fsync")(descriptor);
}

int fdatasync(int descriptor)
{
    note("flush", pathOf(descriptor));
    if (flushesBehindFail && std::this_thread::get_id() != testThread) {
        errno = EIO;
        return -1;
    }
    return original<int(int)>("fdatasync")(descriptor);
}

int rename(const char* from, const char* to) noexcept
{
    note("rename", from);
    return original<int(const char*, const char*)>("rename")(from, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
              unsigned int flags) noexcept
{
    note("rename", from);
    return original<int(int, const char*, int, const char*, unsigned int)>("renameat2")(
        fromFolder, from, toFolder, to, flags);
}

int link(const char* from, const char* to) noexcept
{
    // A hard link also gives the file a new name, so it is noted with the same word and the tests
    // need to look for one only.
    note("rename", from);
    return original<int(const char*, const char*)>("link")(from, to);
}
}

namespace {

constexpr char fileId[] = "0123456789abcdef0123456789abcdef";

QStringList callsSoFar()
{
    const std::lock_guard lock(callsGuard);
    return calls;
}

TEST(PartialFileTest, AFileIsOnTheDiskBeforeItHasItsName)
{
    const QString folder = host().path("downloads");
    const QByteArray content = noise(3 * mebibyte + 5);
    Bus::Checksum checksum;
    checksum.add(content);

    const std::function<void(Bus::PartialFile&)> moves[] = {
        [](Bus::PartialFile& file) { file.moveToFreeName("film.bin"); },
        [&](Bus::PartialFile& file) { file.moveInto(folder + "/given.bin", {}); },
    };
    for (const auto& move : moves) {
        const QString part = Bus::PartialFile::pathIn(folder, fileId);
        Bus::PartialFile file(folder, fileId, content.size());
        file.append(content.left(mebibyte));
        file.append(content.mid(mebibyte));
        // Flushes made while the content was appended do not count: only the calls from verify
        // onwards are looked at.
        const qsizetype before = callsSoFar().size();
        file.verify(checksum.hex());
        move(file);

        const QStringList made = callsSoFar().mid(before);
        const qsizetype flushed = made.indexOf("flush " + part);
        EXPECT_GE(flushed, 0) << made.join(", ").toStdString();
        // A missing rename gives -1, which is not above the flush's position, so this fails for
        // that case too.
        EXPECT_GT(made.indexOf("rename " + part), flushed) << made.join(", ").toStdString();
    }
    EXPECT_TRUE(readFile(folder + "/film.bin") == content);
    EXPECT_TRUE(readFile(folder + "/given.bin") == content);
}

TEST(PartialFileTest, AFlushThatFailsWhileTheFileArrivesFailsTheFile)
{
    const QString folder = host().path("downloads");
    const QString part = Bus::PartialFile::pathIn(folder, fileId);
    // Longer than one flushStep, so that a flush falls due before the last piece has come.
    const QByteArray content = noise(Bus::PartialFile::flushStep + 8 * mebibyte);
    Bus::Checksum checksum;
    checksum.add(content);

    Bus::PartialFile file(folder, fileId, content.size());
    flushesBehindFail = true;
    for (qsizetype offset = 0; offset < content.size(); offset += Bus::PeerLink::largestPayload)
        file.append(content.mid(offset, Bus::PeerLink::largestPayload));
    // The disk reports a failed write to one flush only, so the last one would find none.
    EXPECT_TRUE(waitUntil([&] { return callsSoFar().contains("flush " + part); }));
    // Flushes on this thread succeed and the checksum is right, so the exception can only come
    // from the failure on the other thread.
    EXPECT_THROW(file.verify(checksum.hex()), Bus::Interruption);
    flushesBehindFail = false;

    EXPECT_FALSE(QFile::exists(part));
    EXPECT_EQ(callsSoFar().filter("rename").filter(part), QStringList());
}

} // namespace
