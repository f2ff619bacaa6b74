#include "sdk/webview/web_view.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QWindow>

namespace zvowebview {

WebView::WebView(QWebEnginePage* page, QWidget* parent)
    : QWebEngineView(parent)
{
    setPage(page);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void WebView::showEvent(QShowEvent* event)
{
    // The engine's own child widget takes the mouse events, but they all pass the window first.
    if (QWindow* handle = window()->windowHandle())
        handle->installEventFilter(this);
    QWebEngineView::showEvent(event);
}

void WebView::dragEnterEvent(QDragEnterEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (!paths.isEmpty())
        emit filesDragged(paths);
    QWebEngineView::dragEnterEvent(event);
}

bool WebView::eventFilter(QObject* watched, QEvent* event)
{
    const auto* mouse = watched->isWindowType() ? dynamic_cast<QMouseEvent*>(event) : nullptr;
    if (!mouse)
        return QWebEngineView::eventFilter(watched, event);

    m_drag.track(window(), *mouse);
    return false;
}

} // namespace zvowebview
