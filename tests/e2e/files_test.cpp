/*
 * Follows files from one device to another and checks what the devices list and what ends up on
 * disk: sent directly, fetched later from the temporary space, opened from the cloud, previewed as
 * pictures, and pasted. The tests for a receiver that is away share a helper that finishes the
 * send before the laptop opens. The expressions for pictures are waited for in the page, since a
 * thumbnail may load some time after its message appears.
 */
#include "tests/e2e/support/device.h"
#include "tests/host/support/transfer_fixture.h"
#include "tests/support/desktop.h"
#include "tests/support/pictures.h"
#include "tests/support/testing.h"

#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

using namespace Testing;
using testing::ElementsAre;

namespace {

struct Files : TwoDevices
{
    /// Has the desk send a file while the laptop is away, and then opens the laptop.
    void sendWhileAway(const QString& path)
    {
        ASSERT_TRUE(desk.open({path}));
        ASSERT_TRUE(desk.shows(QFileInfo(path).fileName()));
        // Opened only once the desk shows the file, so nothing can have gone directly.
        ASSERT_TRUE(laptop.open());
    }

    // An odd length, which no even block size divides, so a last block is only partly filled.
    const QByteArray content = noise(3'000'001);
};

QString pictureIn(const QString& message)
{
    // The width stays 0 until the image has loaded, and a missing image or message compares as
    // false.
    return message + "?.querySelector('.preview img')?.naturalWidth > 0";
}

QString portraitIn(const QString& message)
{
    return QString("(image => image?.naturalWidth > 0 && image.naturalHeight > image.naturalWidth)"
                   "(%1?.querySelector('.preview img'))")
        .arg(message);
}

} // namespace

TEST_F(Files, GoDirectlyToADeviceThatIsOnlineAndAreListedOnce)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    const QStringList names{"data.bin", "backup.zip"};

    for (const QString& name : names) {
        EXPECT_EQ(desk.startAgain({writeFile(host().path(name), content)}), 0);
        ASSERT_TRUE(laptop.shows(name));
        ASSERT_TRUE(desk.shows(name));
        EXPECT_TRUE(readFile(laptop.downloaded(name)) == content);
    }

    // Each file is also announced through the cloud once it has been stored there.
    ASSERT_TRUE(waitUntil([&] { return desk.storedInCloud() == 2; }));
    // Sent after both files are stored and announced, the text arrives behind them, so a file
    // listed twice would show in the lists below.
    desk.write("that's all");
    ASSERT_TRUE(laptop.shows("that's all"));
    for (Device* device : {&desk, &laptop}) {
        EXPECT_THAT(device->messages(), ElementsAre(names[0], names[1], "that's all"));
        EXPECT_EQ(device->quit(), 0);
        ASSERT_TRUE(device->open());
        EXPECT_THAT(device->messages(), ElementsAre(names[0], names[1], "that's all"));
        for (const QString& name : names)
            EXPECT_TRUE(device->shows(name));
    }
    laptop.press("backup.zip", "Open");
    ASSERT_TRUE(waitUntil([&] { return !laptop.opened().isEmpty(); }));
    EXPECT_EQ(QUrl(laptop.opened()[0]).toLocalFile(), laptop.downloaded("backup.zip"));
}

TEST_F(Files, WaitInTheTemporarySpaceForADeviceThatIsAway)
{
    ASSERT_NO_FATAL_FAILURE(sendWhileAway(writeFile(host().path("data.bin"), content)));
    ASSERT_TRUE(laptop.shows("data.bin", "waiting"));

    laptop.press("data.bin", "Download");

    ASSERT_TRUE(laptop.shows("data.bin"));
    EXPECT_TRUE(readFile(laptop.downloaded("data.bin")) == content);
}

TEST_F(Files, ThatAreDocumentsOpenFromTheCloud)
{
    ASSERT_NO_FATAL_FAILURE(sendWhileAway(writeFile(host().path("plan.docx"), content)));
    ASSERT_TRUE(laptop.shows("plan.docx"));

    laptop.press("plan.docx", "Open");

    ASSERT_TRUE(waitUntil([&] { return !laptop.opened().isEmpty(); }));
    const QString opened = QUrl(laptop.opened()[0]).toLocalFile();
    EXPECT_TRUE(opened.startsWith(laptop.path("")) && opened.endsWith("/plan.docx"));
    EXPECT_TRUE(readFile(opened) == content);
}

TEST_F(Files, ThatArePicturesShowAThumbnailBeforeTheyAreDownloaded)
{
    QImage picture(900, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The space and the percent sign go wrong in any address that is put together without encoding
    // them.
    ASSERT_TRUE(picture.save(host().path("a 100% photo.png")));

    ASSERT_NO_FATAL_FAILURE(sendWhileAway(host().path("a 100% photo.png")));

    EXPECT_TRUE(desk.page.waitFor(pictureIn(Device::element("a 100% photo.png"))));
    EXPECT_TRUE(laptop.page.waitFor(pictureIn(Device::element("a 100% photo.png"))));
    EXPECT_TRUE(laptop.shows("a 100% photo.png", "waiting"));
}

TEST_F(Files, ThatArePortraitPhotosStandUprightOnBothDevices)
{
    // The pixels are stored 900 wide and 600 high, and only the orientation mark turns them, so
    // the picture should stand taller than it is wide. A thumbnail that ignored the mark would
    // stay wide and fail the check.
    QImage stored(900, 600, QImage::Format_RGB32);
    stored.fill(Qt::darkCyan);
    const QString path = writeFile(host().path("portrait.jpg"),
                                   jpegWithOrientation(stored, Orientation::TurnedClockwise));

    // The desk makes its thumbnail from the file, the laptop gets one from the cloud.
    ASSERT_NO_FATAL_FAILURE(sendWhileAway(path));

    EXPECT_TRUE(desk.page.waitFor(portraitIn(Device::element("portrait.jpg"))));
    EXPECT_TRUE(laptop.page.waitFor(portraitIn(Device::element("portrait.jpg"))));
}

TEST_F(Files, ThatArePastedAreSentOnceTheUserAgrees)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);

    Device::click(desk.page, "document.querySelector('textarea')");
    // The keys go to whatever has the focus, so the page must have it before they are typed.
    ASSERT_TRUE(desk.page.waitFor("document.hasFocus()"));
    xdotool({"key", "ctrl+v"});
    ASSERT_TRUE(desk.page.waitFor(pictureIn("document.querySelector('.question')")));
    desk.choose("Send");

    // The test does not know the name given to the pasted picture, so it looks for a message by
    // its phase and takes the name from the list.
    ASSERT_TRUE(
        laptop.page.waitFor(pictureIn("document.querySelector('.message[data-phase=done]')")));
    EXPECT_EQ(QImage(laptop.downloaded(laptop.messages().value(0))), picture);
}
