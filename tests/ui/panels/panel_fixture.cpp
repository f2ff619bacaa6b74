/*
 * Points the frameworks directory of the program at the test's own host folder, fills it with a
 * minimal web page and drives the real panels over it. The installation is a base class, so it is
 * ready before the manager member is constructed. Each helper that makes a panel replaces `page`,
 * so handler calls go to the panel made last. The other helpers poll the web page, press widgets,
 * and read back stored messages and request bodies.
 */
#include "tests/ui/panels/panel_fixture.h"

#include "sdk/runtime/dirs.h"
#include "sdk/runtime/json_helper.h"
#include "store/store_keys.h"

#include <QAbstractButton>
#include <QFile>
#include <QWebEngineView>

#include <memory>
#include <optional>

namespace Testing {

namespace {

QString pageFile(const QString& name)
{
    return host().path("lib/addons/zvorelvane/mui/default/html/" + name);
}

} // namespace

BareInstallation::BareInstallation()
{
    zvort::dirs::Layout layout = zvort::dirs::layout();
    layout.frameworks = host().path("lib");
    zvort::dirs::setLayout(layout);

    setPageScript({});
    // The policy admits scripts from files of the page's own origin and none inline, so a test's
    // script has to go through app.js.
    writeFile(pageFile("index.html"), R"(<!doctype html>
        <meta charset="utf-8">
        <meta http-equiv="Content-Security-Policy"
              content="default-src 'none'; script-src 'self'; img-src transferimg:">
        <body><script src="app.js"></script></body>)");

    const QString icons = "lib/addons/zvorelvane/mui/default/icons_svg.data";
    QFile::link(builtPath(icons), host().path(icons));
}

void BareInstallation::setPageScript(const QByteArray& script)
{
    writeFile(pageFile("app.js"), script);
}

void BareInstallation::installPages()
{
    for (const QString name : {"index.html", "app.js", "app.css"})
        writeFile(pageFile(name),
                  readFile(builtPath("lib/addons/zvorelvane/mui/default/html/" + name)));
}

void BareInstallation::installAddon(const QString& name)
{
    // A failed assertion leaves only this function; the test that called it runs on. QFile::link
    // does not overwrite, so a name that already exists there fails.
    ASSERT_TRUE(QFile::link(builtPath("lib/addons/" + name), host().path("lib/addons/" + name)));
}

PanelTest::PanelTest()
{
    manager.configure(featureConfig, {{"softbuss_relvane", true}, {"webTimeoutSec", 600}});
}

KRelvanePanelWidget* PanelTest::createMainPanel()
{
    manager->ensurePanel("test", false);
    page = std::make_unique<FakePage>(manager->panel()->jsObject());
    return manager->panel();
}

QPointer<KSendMyDevicePanel> PanelTest::openSendPanel(const QVariantMap& params)
{
    // Earlier panels may still be open, so the new one is whichever is absent from this snapshot.
    // The search follows without turning the event loop, so the slot must have made the window by
    // the time it returns.
    const QList<KSendMyDevicePanel*> before = windows<KSendMyDevicePanel>();
    EXPECT_TRUE(QMetaObject::invokeMethod(manager.get(), "showSendMyDevicePanel",
                                          Q_ARG(QVariantMap, params)));
    for (KSendMyDevicePanel* panel : windows<KSendMyDevicePanel>()) {
        if (!before.contains(panel)) {
            page = std::make_unique<FakePage>(panel->jsObject());
            return panel;
        }
    }
    qFatal("No send panel was opened");
}

QJsonObject PanelTest::callSendHandler(const QString& method, const QJsonObject& args)
{
    return page->call("relvane.sendmydevice", method, args);
}

QVariant PanelTest::evaluate(const QWidget* panel, const QString& script)
{
    // A page that answers after the deadline still finds its place.
    const auto value = std::make_shared<std::optional<QVariant>>();
    panel->findChild<QWebEngineView*>()->page()->runJavaScript(
        script, [value](const QVariant& result) { *value = result; });
    if (!waitUntil([&] { return value->has_value(); }))
        return {};
    return **value;
}

bool PanelTest::waitForPage(const QWidget* panel, const QString& condition)
{
    // Boolean() turns a DOM element or null into a plain true or false. An evaluation that got no
    // answer is an invalid variant, which counts as false, and the next round asks again.
    return waitUntil(
        [&] { return evaluate(panel, QString("Boolean(%1)").arg(condition)).toBool(); });
}

void PanelTest::click(const QWidget* panel, const QString& button)
{
    // Buttons in different views can share a name, so hidden ones are passed over.
    for (QAbstractButton* candidate : panel->findChildren<QAbstractButton*>(button)) {
        if (candidate->isVisible())
            return candidate->click();
    }
    ADD_FAILURE() << "No visible button " << button.toStdString();
}

KRelvane::Msg::KMsg PanelTest::stored(const QJsonValue& msgId)
{
    using namespace KRelvane;
    // Ids travel as JSON strings; a value of another kind becomes 0 here.
    const QVariantMap query{{StoreKey::msgId, msgId.toString().toLongLong()}};
    const QVariantMap result = KRelvaneMgr::storage()->runTaskSync(StoreTask::QueryMsg, query);
    return result[StoreKey::msg].value<Msg::KMsg>();
}

QJsonObject PanelTest::bodyOf(const QJsonValue& request)
{
    return JsonHelper::convertStringToQJson(request["body"]["content"].toString());
}

} // namespace Testing
