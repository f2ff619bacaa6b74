/*
 * Hands the web view a login cookie and a user agent cookie for three service addresses.
 * setWebCookies collects the values and calls the two setters, which also work alone for a single
 * address; both start from makeCookie.
 */
#include "ui/web_cookies.h"

#include "sdk/app/cloud_service.h"
#include "sdk/app/core_application.h"
#include "sdk/app/domain_registry.h"
#include "sdk/app/user_agent.h"
#include "sdk/runtime/url.h"
#include "sdk/webview/container.h"
#include "utils/host.h"

#include <QDateTime>
#include <QNetworkCookie>

namespace KUtils {

namespace {

constexpr int sessionCookieDays = 14;

QNetworkCookie makeCookie(const QByteArray& name, const QByteArray& value, const QString& url)
{
    QNetworkCookie cookie(name, value);
    cookie.setDomain(zvolite::getDomainFromUrl(url));
    // The root path makes the cookie valid for the whole site, not just for the folder of the
    // address.
    cookie.setPath("/");
    return cookie;
}

QString sessionId()
{
    return isLogin() ? userInfo().sessionId : QString();
}

} // namespace

void setWebCookies(KxWebViewContainer* container)
{
    const KDomainMgr* domains = KCoreApplication::services().domains;
    if (!container || !domains)
        return;

    // Read once, so that all three services get the same session. An empty value is still written,
    // which replaces the cookie of an earlier login.
    const QByteArray session = sessionId().toUtf8();
    for (const QString& url :
         {domains->getDriveUrl(), domains->getAccountUrl(), domains->getDomainUrl("zvodocs")}) {
        setSessionCookie(container, url, session);
        setUserAgentCookie(container, url, KxUserAgentUtil::getBase64UserAgent().toUtf8());
    }
}

void setSessionCookie(KxWebViewContainer* container, const QString& url, const QByteArray& value)
{
    QNetworkCookie cookie = makeCookie("ulvex_sid", value, url);
    // Follows the address's scheme, as a secure cookie would not be sent over plain http.
    cookie.setSecure(url.startsWith("https", Qt::CaseInsensitive));
    // Keeps the session out of reach of the page's scripts.
    cookie.setHttpOnly(true);
    // An expiry date lets the cookie outlast the browser session; a further call starts the 14
    // days anew.
    cookie.setExpirationDate(QDateTime::currentDateTime().addDays(sessionCookieDays));
    if (container)
        container->setCookie(url, cookie);
}

void setUserAgentCookie(KxWebViewContainer* container, const QString& url, const QByteArray& value)
{
    QNetworkCookie cookie = makeCookie("ulvexua", value, url);
    // Lasts a year and, unlike the session cookie, stays readable by scripts.
    cookie.setExpirationDate(QDateTime::currentDateTime().addYears(1));
    if (container)
        container->setCookie(url, cookie);
}

} // namespace KUtils
