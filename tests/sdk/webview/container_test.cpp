#include "sdk/webview/container.h"

#include "tests/sdk/webview/sample_handler.h"
#include "tests/support/testing.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWebEngineView>

using namespace Testing;
using testing::ElementsAre;

namespace {

/// A real browser, whose page may run no inline script and reach no network.
struct Container : testing::Test
{
    Container()
    {
        container->setJavaScriptObject(root, "clientAPI");
        QObject::connect(container, &KxWebViewContainer::linkClicked,
                         [this](const auto& link) { links.append(link.url.toString()); });
        QObject::connect(container, &KxWebViewContainer::cefPopupWindow,
                         [this](const auto& link) { popups.append(link.url.toString()); });
    }

    /// Writes a page that runs the script, which reports to the test through note().
    static QString writePage(const QByteArray& script, const QString& folder = "page")
    {
        writeFile(host().path(folder + "/app.js"),
                  "const note = value => clientAPI.call('sample', 'note', { value });\n"
                  "(async () => {"
                      + script + "})();");
        return writeFile(host().path(folder + "/index.html"), R"(<!doctype html>
            <meta charset="utf-8">
            <meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'self'">
            <body><script src="app.js"></script></body>)");
    }

    QVariantList notes(int count) const
    {
        EXPECT_TRUE(waitUntil([&] { return handler->notes.size() >= count; }));
        return handler->notes;
    }

    QWidget window;
    KxWebViewContainer* container = new KxWebViewContainer(&window, "test");
    KxWebViewAsynJSObject* root = new KxWebViewAsynJSObject(container, container);
    SampleHandler* handler = new SampleHandler(root);
    QStringList links;
    QStringList popups;
};

TEST_F(Container, CarriesCallsAndTheirReplies)
{
    container->createBrowser(writePage(R"(
        const reply = await clientAPI.call("sample", "echo", { list: [1, "ü😀"], big: 2 ** 50 });
        note(JSON.stringify(reply));
        await clientAPI.call("sample", "internal").catch(() => note("no method"));
        await clientAPI.call("other", "echo").catch(() => note("no handler"));
        note(await clientAPI.call("sample", "keep", {}, each => note(Object.keys(each)[0]))
                            .then(first => `first ${first.key1}`));
    )"));
    ASSERT_TRUE(waitUntil([&] { return handler->kept.has_value(); }));
    handler->answerKept(1);
    notes(5);
    handler->answerKept(2);

    EXPECT_THAT(notes(6), ElementsAre(R"({"big":1125899906842624,"list":[1,"ü😀"]})", "no method",
                                      "no handler", "key1", "first 1", "key2"));
}

TEST_F(Container, GivesEventsToEveryListener)
{
    container->createBrowser(writePage(R"(
        clientAPI.on("json", event => note(event.number));
        clientAPI.on("json", () => note("removed"))();
        clientAPI.on("json", event => note(event.number + 1));
        clientAPI.on("text", text => note(`<${text}>`));
        note("listening");
    )"));
    notes(1);
    handler->sendPageEvent("json", QJsonObject{{"number", 7}});
    handler->sendPageEvent("text", QString());
    EXPECT_THAT(notes(4), ElementsAre("listening", 7, 8, "<>"));
}

TEST_F(Container, ReloadsAPageWithAFragmentAndKeepsOldRepliesFromIt)
{
    const QString page = writePage(R"(
        clientAPI.call("sample", "keep").then(reply => note(Object.keys(reply)[0]));
        note(location.hash);
    )",
                                   "odd #1 %41 ü?");
    container->createBrowser(page + "#/send");
    notes(1);
    const KxWebViewJSContext ofFirstDocument = handler->kept.value();

    container->refresh();
    notes(2);
    root->publishResult(ofFirstDocument);
    handler->answerKept(2);
    EXPECT_THAT(notes(3), ElementsAre("#/send", "#/send", "key2"));
}

TEST_F(Container, LoadsOnRefreshAPageThatWasMissing)
{
    container->createBrowser("file:///" + host().path("page/index.html"));
    bool failed = false;
    const QObject listener;
    QObject::connect(window.findChild<QWebEngineView*>(), &QWebEngineView::loadFinished, &listener,
                     [&](bool loaded) { failed = !loaded; });
    ASSERT_TRUE(waitUntil([&] { return failed; }));

    writePage("note('loaded');");
    container->refresh();
    EXPECT_EQ(notes(1).value(0), "loaded");
}

TEST_F(Container, ReportsLinksAndPopupsButStaysOnItsPage)
{
    const QString other = writePage("note('other page has the bridge');", "other");
    container->setPopupPolicy({.reportWindows = true, .reportTabs = true});
    container->createBrowser(writePage(R"(
        const link = (href, target) => Object.assign(document.createElement("a"), { href, target });
        clientAPI.on("leave", () => { location.href = "../other/index.html"; note("asked"); });
        clientAPI.on("click", () => link("../other/index.html", "").click());
        clientAPI.on("popup", () => link("../other/index.html?popup", "_blank").click());
        clientAPI.on("ping", () => note("still here"));
        note("loaded");
    )"));
    notes(1);
    handler->sendPageEvent("leave", QString());
    notes(2);
    handler->sendPageEvent("click", QString());
    ASSERT_TRUE(waitUntil([&] { return !links.isEmpty(); }));
    handler->sendPageEvent("popup", QString());
    ASSERT_TRUE(waitUntil([&] { return !popups.isEmpty(); }));
    handler->sendPageEvent("ping", QString());

    EXPECT_THAT(notes(3), ElementsAre("loaded", "asked", "still here"));
    EXPECT_THAT(links, ElementsAre("file://" + other));
    EXPECT_THAT(popups, ElementsAre("file://" + other + "?popup"));
}

TEST_F(Container, TellsThePathsOfDraggedFilesAndLetsThePageHaveTheDrop)
{
    container->setEnableDrag(true);
    container->createBrowser(writePage(R"(
        addEventListener("dragover", event => event.preventDefault());
        addEventListener("dragover", () => note("over"), { once: true });
        addEventListener("drop", event => note(event.dataTransfer.files[0].name));
        requestAnimationFrame(() => note("drawn"));
    )"));
    container->getWebView()->resize(200, 200);
    window.show();
    notes(1);

    QStringList dragged;
    QObject::connect(container, &KxWebViewContainer::dragEnter,
                     [&](const QStringList& paths) { dragged = paths; });
    const QString file = writeFile(host().path("a ü.html"), "text");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file), QUrl("https://example.invalid/")});
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QObject* view = container->getWebView();
    view->event(&enter);
    ASSERT_TRUE(waitUntil([&] {
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        view->event(&move);
        return handler->notes.contains("over");
    }));
    view->event(&drop);

    EXPECT_THAT(dragged, ElementsAre(file));
    EXPECT_THAT(notes(3), ElementsAre("drawn", "over", "a ü.html"));
}

} // namespace
