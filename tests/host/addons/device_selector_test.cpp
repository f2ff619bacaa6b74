/*
 * Loads the device selector from its addon library, feeds it a faked cloud answer and plays clicks
 * and keys into its widgets. The fixture's constructor registers the cloud handler before it
 * creates the selector, and collects each choice that the selector signals as parsed JSON. The
 * test then goes through a table of user actions on that one selector, so each round starts by
 * emptying the choices and reopening the list.
 */
#include "sdk/runtime/json_helper.h"
#include "sdk/runtime/library.h"
#include "sdk/uikit/device_selector_dlg.h"
#include "tests/support/testing.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

using namespace Testing;

namespace {

// Sends a press and a release straight to the widget. Both are handled before this returns, and
// neither the real pointer nor the window's place on the screen matters.
void clickAt(QWidget* widget, const QPoint& position)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // A mouse event reports the buttons as they are after it, so the release has none held.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, position, widget->mapToGlobal(position), Qt::LeftButton, held, {});
        QApplication::sendEvent(widget, &event);
    }
}

void pressKey(QWidget* widget, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, {});
    QApplication::sendEvent(widget, &event);
}

struct DeviceSelector : testing::Test
{
    DeviceSelector()
    {
        // Names three devices, but the selector leaves out this-pc, which is why open() waits for
        // two entries.
        host().cloud.handle("getSoftBussDeviceList", [](const CloudCall& call) {
            call.reply({{"response", R"({"code":0,"msg":"","data":{"devices":[
                {"identify_info":{"app_id":"a","user_id":"u1","device_id":"this-pc"}},
                {"identify_info":{"app_id":"a","user_id":"u1","device_id":"d2","device_name":"Phone"}},
                {"identify_info":{"app_id":"a","user_id":"u1","device_id":"d3","device_name":"Tablet"}}
            ]}})"}});
        });
        EXPECT_TRUE(zvomodule::KLibrary::load("zvodeviceselector"));
        selector =
            zvomodule::KLibrary::item("zvodeviceselector")
                .resolve<IKDeviceSelectorDlg::Factory>("CreateIKDeviceSelectorDlgObj")(&panel);
        QObject::connect(selector, &IKDeviceSelectorDlg::sigSelectDevice,
                         [this](const QString& json) {
                             choices.append(JsonHelper::convertStringToQJson(json));
                         });
    }

    /// Shows the selector and waits until it lists the devices afresh.
    void open()
    {
        // Entries left from an earlier round would satisfy the count below at once, before the new
        // answer is in.
        list()->clear();
        selector->show();
        ASSERT_TRUE(waitUntil([&] { return list()->count() == 2; }));
    }

    QListWidget* list() const { return selector->findChild<QListWidget*>(); }

    void click(const QString& device) const
    {
        const QListWidgetItem* item = list()->findItems(device, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << qPrintable(device);
        // The item's rectangle is in the viewport's coordinates, and it is the viewport that
        // receives a list's mouse events.
        clickAt(list()->viewport(), list()->visualItemRect(item).center());
    }

    void press(const QString& button) const
    {
        for (QPushButton* candidate : selector->findChildren<QPushButton*>()) {
            if (candidate->text() == button)
                return clickAt(candidate, candidate->rect().center());
        }
        ADD_FAILURE() << "no button " << qPrintable(button);
    }

    QWidget panel;
    IKDeviceSelectorDlg* selector = nullptr;
    QList<QJsonObject> choices;
};

} // namespace

TEST_F(DeviceSelector, SendsToThePickedDeviceOnlyWhenAskedTo)
{
    const struct
    {
        const char* how;
        // Gets the fixture as an argument, so the table's lambdas need no captures.
        std::function<void(DeviceSelector&)> act;
        const char* chosen; ///< Null when nothing is sent.
    } ways[] = {
        {"a click and Send",
         [](DeviceSelector& test) {
             test.click("Tablet");
             test.press("Send");
         },
         "d3"},
        {"a click and Enter",
         [](DeviceSelector& test) {
             test.click("Phone");
             pressKey(test.list(), Qt::Key_Return);
         },
         "d2"},
        {"a click and Cancel",
         [](DeviceSelector& test) {
             test.click("Phone");
             test.press("Cancel");
         },
         nullptr},
        {"a click and Escape",
         [](DeviceSelector& test) {
             test.click("Phone");
             pressKey(test.list(), Qt::Key_Escape);
         },
         nullptr},
        {"Send before a click", [](DeviceSelector& test) { test.press("Send"); }, nullptr},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        choices.clear();
        ASSERT_NO_FATAL_FAILURE(open());
        way.act(*this);
        if (way.chosen) {
            ASSERT_EQ(choices.size(), 1);
            EXPECT_EQ(choices[0].value("deviceId"), way.chosen);
            EXPECT_TRUE(selector->isHidden());
        } else {
            EXPECT_TRUE(choices.isEmpty());
            // Cancel and Escape close the selector, while Send without a picked device leaves it
            // open. The text is compared as a QString because two char pointers would be compared
            // by address.
            EXPECT_EQ(selector->isHidden(), QString(way.how) != "Send before a click");
        }
        // A round may leave the selector open, and show() does nothing on a widget that is already
        // visible.
        selector->hide();
    }
}
