/*
 * Checks the JSON that describes a theme's colours, fonts, hints, gradients and icons to a page. A
 * small handler forwards two page calls to the shared reply functions, and a test sets a theme,
 * asks for some of its properties by name and compares the whole answer. What the theme or icon
 * pack lacks must still appear in the answer as an empty entry, so the page can match answers to
 * its questions.
 */
#include "ui/skin_resources.h"

#include "sdk/runtime/json_helper.h"
#include "sdk/uikit/draw_helper.h"
#include "sdk/uikit/skin.h"
#include "tests/support/fake_page.h"
#include "tests/support/testing.h"

using namespace Testing;
using JsonHelper::convertStringToQJson;

namespace {

// The slots are found by name through the meta object. As the class is declared in a .cpp file,
// the generated moc code has to be included at the end.
class SkinHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    using KxWebViewJSApiHandler::KxWebViewJSApiHandler;

public slots:
    void getSkinIcon(KxWebViewJSContext& context) { replySkinIcons(context); }
    void getCurSkin(KxWebViewJSContext& context) { replyCurSkin(context); }
};

struct SkinResources : testing::Test
{
    SkinResources() { page.add("skin", new SkinHandler(page.root(), page.root())); }

    QJsonObject call(const QString& method, const QString& args)
    {
        return page.call("skin", method, convertStringToQJson(args));
    }

    QJsonValue tagsOf(const KThemeClass& themeClass, const QString& tags)
    {
        // The theme is shared state, so it is set anew before each query. The tags are spliced in
        // unquoted and have to be JSON text.
        KDrawHelper::setTheme({.classes = {{"Panel", themeClass}}});
        return call("getCurSkin", R"({"component":"Panel","tags":)" + tags + '}')
            .value("data")["tags"];
    }

    FakePage page;
};

} // namespace

TEST_F(SkinResources, UnknownClassIsAnError)
{
    // A missing class name and an unknown one give different messages.
    EXPECT_EQ(call("getCurSkin", "{}"),
              convertStringToQJson(R"({"callstatus":"error","errormsg":"className is empty"})"));
    EXPECT_EQ(call("getCurSkin", R"({"component":"None"})")["errormsg"], "className not found");
}

TEST_F(SkinResources, EveryAskedPropertyKeepsItsPlace)
{
    QFont font;
    font.setPixelSize(14);
    font.setUnderline(true);
    // An alpha of 128 becomes 128 / 255 = 0.501961. The gap of 0 checks that a real zero is not
    // taken for a missing hint.
    const KThemeClass panel{.colors = {{"text", QColor(1, 2, 3, 128)}},
                            .fonts = {{"text", font}},
                            .hints = {{"gap", 0}}};

    // Entries keep the order asked for. A single string counts as a list of one, a number gives an
    // empty list, and names under an unknown property get empty objects. A font sized in pixels
    // reports -1 for its point size.
    EXPECT_EQ(tagsOf(panel, R"({"color":["none","text"],"font":["text","none"],"hint":"gap",
                                "other":["text"],"linearGradient":["none"],"radialGradient":5})"),
              convertStringToQJson(R"json({
        "color":[{"none":{}},{"text":{"value":"rgba(1,2,3,0.501961)"}}],
        "font":[{"text":{"pixelSize":"14","pointSizeF":"-1","underline":"1"}},{"none":{}}],
        "hint":[{"gap":{"value":"0"}}],
        "other":[{"text":{}}],"linearGradient":[{"none":{}}],"radialGradient":[]})json"));
}

TEST_F(SkinResources, GradientComesWithItsGeometry)
{
    // The four coordinates differ enough that a swapped start and end, or x and y, would show.
    QLinearGradient gradient(0, 0.5, 1, 2);
    gradient.setColorAt(0.25, Qt::red);

    EXPECT_EQ(tagsOf({.gradients = {{"fill", gradient}}}, R"({"linearGradient":["fill"]})"),
              convertStringToQJson(R"json({"linearGradient":[{"fill":{
        "type":"LinearGradient","spread":"PadSpread","coordinateMode":"LogicalMode",
        "stops":[{"position":"0.25","color":"rgba(255,0,0,1)"}],
        "start":{"x":0,"y":0.5},"finalStop":{"x":1,"y":2}}}]})json"));
}

TEST_F(SkinResources, IconThatThePackLacksGetsAnEmptyEntry)
{
    KSkinResourceLoader pack;
    ASSERT_TRUE(pack.load("solvarin_shared_res.rcc", {}));

    const QJsonValue icons =
        call("getSkinIcon", R"({"icons":[{"name":"pdf.svg"},{"name":"none"}]})").value("data");

    EXPECT_TRUE(icons["pdf.svg"]["path"].toString().startsWith("data:image/png;base64,iVBOR"));
    // An entry left out altogether would be undefined and not equal to an empty object.
    EXPECT_EQ(icons["none"], QJsonObject());
}

#include "skin_resources_test.moc"
