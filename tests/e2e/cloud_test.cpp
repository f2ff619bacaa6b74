/*
 * Runs devices against a test server to see how the cloud side of sending is told to the user:
 * files that are refused, a file whose temporary copy was cleared, and the folder that stands in
 * for a cloud disk. The refusals come from a table, and each case builds its own server and pair
 * of devices. Two of the other tests first send while the laptop is closed, so that the file has
 * to go by the cloud.
 */
#include "tests/e2e/support/device.h"
#include "tests/e2e/support/host_dialogs.h"
#include "tests/host/support/transfer_fixture.h"
#include "tests/support/testing.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

using namespace Testing;

namespace {

struct Cloud : TwoDevices
{
    /// Has the desk send a file while the laptop is away.
    void sendWhileAway(const QString& path)
    {
        ASSERT_TRUE(desk.open({path}));
        ASSERT_TRUE(desk.shows(QFileInfo(path).fileName()));
    }

    void chooseFromMenu(Device& device, const QString& label)
    {
        Device::click(device.page, "document.querySelector('.title-bar [aria-label=Menu]')");
        device.choose(label);
    }
};

struct Refusal
{
    const char* what;
    QString serverConfig;
    QByteArray deskConfig;
    // The limit that the desk must report before the case goes on. The last case configures none
    // and waits for 524'288'000, which is 500 times 1'048'576.
    qint64 sizeLimit;
    QString fileName;
    qint64 fileSize;
    /// The title of the suite's notice, if the suite tells the user.
    QString notice;
    /// Holds for the message's remark, if the page lists the file.
    QString remarkCheck;
};

} // namespace

TEST(CloudRefusals, AreToldByTheSuiteOrTheMessage)
{
    // The first two files have 1'500'000 bytes against a limit of 1'048'576, and only the
    // near-field switch decides between a notice and a remark. The last file, with 3'000'000
    // bytes, is under the desk's limit but over the server's 2MB store.
    const Refusal refusals[] = {
        {"too large to send",
         {},
         R"({"2047": {"relvane_size_limit": 1048576, "relvane_nearfield_switch": false}})",
         1'048'576,
         "film.bin",
         1'500'000,
         "The file is too large",
         {}},
        {"too large for the cloud",
         {},
         R"({"2047": {"relvane_size_limit": 1048576}})",
         1'048'576,
         "film.bin",
         1'500'000,
         {},
         "remark === 'Files of 1 MB and more go only to devices that are online now.'"},
        {"full", R"(jetstream { store_dir: "store", max_file_store: 2MB })", "{}", 524'288'000,
         "plan.docx", 3'000'000, "The cloud is full", "!remark.includes('full')"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        const TestServer server(refusal.serverConfig);
        Device desk(server, "Desk");
        Device laptop(server, "Laptop");
        desk.start(configured(desk, refusal.deskConfig));
        laptop.start();
        ASSERT_TRUE(desk.awaitMainPage());
        ASSERT_TRUE(laptop.awaitMainPage());
        ASSERT_TRUE(desk.sees(1));
        // The module reads its configuration a while after it has started.
        ASSERT_TRUE(waitUntil([&] {
            const QString ask = "clientAPI.call('relvane', 'getQvdFileSizeLimit')";
            return desk.page.evaluate(ask)["result"] == refusal.sizeLimit;
        }));

        const QString path = host().path(refusal.fileName);
        // Only the length matters here, so the file is stretched to it without writing content.
        QFile::resize(writeFile(path), refusal.fileSize);
        ASSERT_EQ(desk.startAgain({path}), 0);

        if (!refusal.notice.isEmpty()) {
            EXPECT_TRUE(showsWindow(desk, refusal.notice));
        }
        if (!refusal.remarkCheck.isEmpty()) {
            // The remark's text becomes the argument of a small function, so a check can use the
            // name remark; a missing element gives empty text.
            EXPECT_TRUE(desk.check(
                QString("((remark) => %1)(%2?.querySelector('.remark')?.textContent ?? '')")
                    .arg(refusal.remarkCheck, Device::element(refusal.fileName))));
        }
    }
}

TEST_F(Cloud, HasTheTemporarySpaceClearedForDevicesThatAreAway)
{
    ASSERT_NO_FATAL_FAILURE(sendWhileAway(writeFile(host().path("data.bin"), noise(100'000))));

    chooseFromMenu(desk, "Clear the temporary space");
    desk.choose("Clear");

    ASSERT_TRUE(showsWindow(desk, "The temporary space is clear"));
    ASSERT_TRUE(laptop.open());
    // Clearing takes the stored content, not the message, so the laptop still offers the download
    // and finds out only when it tries.
    ASSERT_TRUE(laptop.shows("data.bin", "waiting"));
    laptop.press("data.bin", "Download");
    EXPECT_TRUE(laptop.shows("data.bin", "failed"));
}

TEST_F(Cloud, ShowsWhereAFileIsInTheCloudDisk)
{
    const QByteArray content = noise(100'000);
    ASSERT_NO_FATAL_FAILURE(sendWhileAway(writeFile(host().path("plan.docx"), content)));
    ASSERT_TRUE(laptop.open());
    ASSERT_TRUE(laptop.shows("plan.docx"));

    laptop.press("plan.docx", "Message actions");
    laptop.choose("Show in your cloud");

    EXPECT_TRUE(showsWindow(laptop, "This installation has no cloud disk"));
    ASSERT_TRUE(waitUntil([&] { return !laptop.opened().isEmpty(); }));
    const QString folder = QUrl(laptop.opened()[0]).toLocalFile();
    // Reading the file through the folder that was opened proves that it is the right one.
    EXPECT_TRUE(readFile(folder + "/plan.docx") == content) << qPrintable(folder);
}

TEST_F(Cloud, OpensRelvanesFolderInTheCloudDisk)
{
    ASSERT_TRUE(desk.open());

    chooseFromMenu(desk, "Open Relvane's folder in your cloud");

    EXPECT_TRUE(showsWindow(desk, "This installation has no cloud disk"));
    ASSERT_TRUE(waitUntil([&] { return !desk.opened().isEmpty(); }));
    EXPECT_EQ(QUrl(desk.opened()[0]).toLocalFile(), desk.downloaded("Cloud"));
}
