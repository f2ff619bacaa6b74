#include "ui/web_cookies.h"

#include "sdk/webview/container.h"
#include "tests/support/testing.h"

#include <QDateTime>
#include <QNetworkCookie>

using namespace Testing;
using testing::ElementsAre;

namespace {

struct WebCookies : testing::Test, KxWebViewContainer
{
    WebCookies()
        : KxWebViewContainer(nullptr, "test")
    {
        host().domains.urls = {{"drive", "https://drive.example/a"},
                               {"account", "HTTPS://account.example"},
                               {"zvodocs", "http://docs.example"}};
    }

    void setCookie(const QString& url, const QNetworkCookie& cookie) override
    {
        KxWebViewContainer::setCookie(url, cookie);
        cookies.append(cookie);
        summaries.append(QString("%1 %2%3%4%5")
                             .arg(cookie.name(), cookie.domain(), cookie.path(),
                                  cookie.isSecure() ? " secure" : "",
                                  cookie.isHttpOnly() ? " http" : ""));
    }

    QList<QNetworkCookie> cookies;
    QStringList summaries;
};

TEST_F(WebCookies, EachServiceGetsBothAndTheLoginIsSecureForHttpsInAnyCase)
{
    KUtils::setWebCookies(this);
    ASSERT_THAT(summaries,
                ElementsAre("ulvex_sid drive.example/ secure http", "ulvexua drive.example/",
                            "ulvex_sid account.example/ secure http", "ulvexua account.example/",
                            "ulvex_sid docs.example/ http", "ulvexua docs.example/"));

    KCloudUserInfo user;
    host().cloud.getUserInfo(&user);
    EXPECT_EQ(cookies[0].value(), user.sessionId.toUtf8());
    EXPECT_NEAR(QDateTime::currentDateTime().daysTo(cookies[0].expirationDate()), 14, 1);
    EXPECT_TRUE(QByteArray::fromBase64(cookies[1].value()).startsWith("Ulvex/1.0.0"));
}

TEST_F(WebCookies, ALogoutEmptiesTheLoginCookie)
{
    host().cloud.signOut();
    host().domains.urls.remove("drive");
    KUtils::setWebCookies(this);
    ASSERT_EQ(cookies.size(), 6);
    EXPECT_EQ(cookies[2].value(), "");

    host().remove(&KHostServices::domains);
    KUtils::setWebCookies(this);
    EXPECT_EQ(cookies.size(), 6);
}

} // namespace
