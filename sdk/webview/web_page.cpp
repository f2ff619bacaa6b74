#include "sdk/webview/web_page.h"

#include <QWebEngineSettings>

#include <functional>

namespace zvowebview {

namespace {

/// The engine tells a pop-up's address only to the page that is to show it. This one takes note of
/// the address, loads nothing, and goes away.
class PopupCatcher : public QWebEnginePage
{
public:
    PopupCatcher(QWebEnginePage* opener, std::function<void(const QUrl&)> report)
        : QWebEnginePage(opener->profile(), opener)
        , m_report(std::move(report))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        m_report(url);
        deleteLater();
        return false;
    }

private:
    const std::function<void(const QUrl&)> m_report;
};

} // namespace

WebPage::WebPage(QWebEngineProfile* profile)
    : QWebEnginePage(profile)
{
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    connect(this, &WebPage::renderProcessTerminated, this, [this] { m_processDied = true; });
}

void WebPage::open(const QUrl& url)
{
    m_home = url;
    load(url);
}

void WebPage::reopen()
{
    // A new render process is not given the channel that a dead one had.
    if (QWebChannel* channel = webChannel(); channel && std::exchange(m_processDied, false)) {
        setWebChannel(nullptr);
        setWebChannel(channel);
    }

    // Loading the address that is showing would only scroll to its fragment.
    if (isOwnDocument(url()))
        triggerAction(ReloadAndBypassCache);
    else if (!m_home.isEmpty())
        load(m_home);
}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame && isOwnDocument(url))
        return true;
    if (type == NavigationTypeLinkClicked)
        emit linkClicked(url);
    return false;
}

QWebEnginePage* WebPage::createWindow(WebWindowType type)
{
    const bool isTab = type == WebBrowserTab || type == WebBrowserBackgroundTab;
    return new PopupCatcher(this,
                            [this, isTab](const QUrl& url) { emit popupRequested(url, isTab); });
}

bool WebPage::isOwnDocument(const QUrl& url) const
{
    if (m_home.isLocalFile())
        return url.isLocalFile() && url.toLocalFile() == m_home.toLocalFile();
    return !m_home.isEmpty() && url.matches(m_home, QUrl::RemoveFragment);
}

} // namespace zvowebview
