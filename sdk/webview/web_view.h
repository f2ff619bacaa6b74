#pragma once

#include "sdk/uikit/window_drag.h"

#include <QWebEngineView>

namespace zvowebview {

/// The widget of a container: tells of dragged files, and can move its frameless window.
class WebView : public QWebEngineView
{
    Q_OBJECT

public:
    WebView(QWebEnginePage* page, QWidget* parent);

    /// Does nothing when the left button is already up again: the page's request takes a moment.
    void startWindowDrag() { m_drag.start(); }

signals:
    void filesDragged(const QStringList& paths);

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KWindowDrag m_drag;
};

} // namespace zvowebview
