#pragma once

#include <QWebEnginePage>

namespace zvowebview {

/// A page that stays on the one document it was opened with, and reports where it was asked to go.
class WebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit WebPage(QWebEngineProfile* profile);

    void open(const QUrl& url);
    /// Loads the document afresh, also after a load that failed or a render process that died.
    void reopen();

signals:
    void linkClicked(const QUrl& url);
    void popupRequested(const QUrl& url, bool isTab);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    bool isOwnDocument(const QUrl& url) const;

    QUrl m_home;
    bool m_processDied = false;
};

} // namespace zvowebview
