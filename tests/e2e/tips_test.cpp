#include "tests/e2e/support/device.h"
#include "tests/e2e/support/host_dialogs.h"
#include "tests/support/testing.h"

#include <QDir>
#include <QStandardPaths>

using namespace Testing;

namespace {

constexpr char tip[] = "document.querySelector('.tip h2')?.textContent";
constexpr char phoneGuide[] = "document.querySelector('.guide')";
constexpr char hint[] = "document.querySelector('.message .hint')";

/// Waits until the element is shown, and clicks its button of that label.
void answer(Device& device, const QString& element, const QString& label)
{
    ASSERT_TRUE(device.check(element));
    Device::click(device.page, QString("[...%1.querySelectorAll('button')].find((b) => "
                                       "b.textContent === %2 || b.title === %2)")
                                   .arg(element, jsLiteral(label)));
}

QString tipTitled(const QString& title)
{
    return QString("[...document.querySelectorAll('.tip')].find((t) => "
                   "t.querySelector('h2').textContent === %1)")
        .arg(jsLiteral(title));
}

/// How often the module has been asked whether the shortcut is there. The page asks a while after
/// it has started, and only once the phone guide is gone.
int shortcutChecks(const Device& device)
{
    return readFile(device.path("logs/relvane.log")).count("resolveDesktopShortCut: result:");
}

struct ShortcutOffer
{
    const char* when;
    QByteArray config;
    std::function<void(Device&)> trigger;
    /// The page's questions in a run: on opening, and after each send.
    int checksPerRun;
};

} // namespace

TEST(Tips, ShowWhereRelvaneIsOnThePhoneOnce)
{
    const TestServer server;
    Device desk(server, "Desk");
    ASSERT_TRUE(desk.open());

    answer(desk, phoneGuide, "Show me where");

    EXPECT_TRUE(desk.check(hint));
    EXPECT_EQ(desk.quit(), 0);
    const int checks = shortcutChecks(desk);
    ASSERT_TRUE(desk.open());
    ASSERT_TRUE(waitUntil([&] { return shortcutChecks(desk) > checks; }));
    EXPECT_FALSE(desk.page.evaluate(phoneGuide).isObject());
    EXPECT_TRUE(desk.check(hint)) << "the hint is kept";
}

TEST(Tips, OfferTheDesktopShortcutUntilItIsThere)
{
    const ShortcutOffer offers[] = {
        {"on opening",
         R"({"50337": {"addShortcutBubbleMainSwitch": true, "addShortcutBubbleFromOpenRelvane": 1}})",
         [](Device&) {}, 1},
        {"after a send", R"({"50337": {"addShortcutBubbleMainSwitch": true}})",
         [](Device& device) { device.write("hello"); }, 2},
    };
    const QString shortcut = QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                                 .filePath("Ulvex Relvane.desktop");
    const TestServer server;
    for (const ShortcutOffer& offer : offers) {
        SCOPED_TRACE(offer.when);
        QFile::remove(shortcut);
        Device desk(server, offer.when);
        const QStringList config = configured(desk, offer.config);
        ASSERT_TRUE(desk.open(config));
        ASSERT_NO_FATAL_FAILURE(answer(desk, phoneGuide, "Dismiss"));

        offer.trigger(desk);
        ASSERT_NO_FATAL_FAILURE(
            answer(desk, tipTitled("Open Relvane from your desktop"), "Add shortcut"));

        ASSERT_TRUE(waitUntil([&] { return QFile::exists(shortcut); }));
        EXPECT_EQ(desk.quit(), 0);
        const int checks = shortcutChecks(desk);
        ASSERT_TRUE(desk.open(config));
        offer.trigger(desk);
        ASSERT_TRUE(waitUntil([&] { return shortcutChecks(desk) == checks + offer.checksPerRun; }));
        // The page offers one tip at a time, and only once the one before has been answered:
        // had it shown one above, it would not ask again after this send.
        desk.write("one more");
        ASSERT_TRUE(
            waitUntil([&] { return shortcutChecks(desk) == checks + offer.checksPerRun + 1; }));
        EXPECT_FALSE(desk.page.evaluate(tip).isString());
    }
}
