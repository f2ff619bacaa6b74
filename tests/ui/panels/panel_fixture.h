#pragma once

#include "tests/support/fake_bus.h"
#include "tests/support/fake_page.h"
#include "tests/support/running_manager.h"
#include "tests/support/testing.h"
#include "ui/main_panel/panel_widget.h"
#include "ui/send_panel/send_panel.h"

namespace Testing {

/// Gives the suite an installation of the test's own: no add-ons, and a page that does nothing
/// until the test gives it a script.
struct BareInstallation
{
    BareInstallation();

    static void setPageScript(const QByteArray& script);
    /// Puts the built pages in place of the bare one.
    static void installPages();
    /// Adds one of the built add-ons.
    static void installAddon(const QString& name);
};

/// The real manager and panels, whose page may take as long to load as it likes.
struct PanelTest : testing::Test, BareInstallation
{
    static constexpr qint64 featureConfig = 2047;

    PanelTest();

    /// Creates the main panel, hidden, and plays its page.
    KRelvanePanelWidget* createMainPanel();
    void pageReady() { page->call("relvane", "pageReady"); }

    /// Opens a send panel as the host does, and plays its page.
    QPointer<KSendMyDevicePanel> openSendPanel(const QVariantMap& params = {});
    QJsonObject callSendHandler(const QString& method, const QJsonObject& args = {});

    /// The windows of that class, shown or not.
    template<typename Window>
    static QList<Window*> windows()
    {
        QList<Window*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = dynamic_cast<Window*>(widget))
                found.append(window);
        }
        return found;
    }

    /// What the script gives in the panel's page; invalid when the page does not answer.
    static QVariant evaluate(const QWidget* panel, const QString& script);
    /// Waits until the script is truthy in the panel's page.
    [[nodiscard]] static bool waitForPage(const QWidget* panel, const QString& condition);

    /// Clicks the visible button of that name.
    static void click(const QWidget* panel, const QString& button);

    /// After every write that was posted so far; of type Invalid when there is no such message.
    static KRelvane::Msg::KMsg stored(const QJsonValue& msgId);
    /// The transfer data inside a request to send a message.
    static QJsonObject bodyOf(const QJsonValue& request);

    FakeBus bus;
    RunningManager manager;
    std::unique_ptr<FakePage> page; ///< Of the panel that was made last.
};

} // namespace Testing
