#pragma once

#include <QWebEngineView>

namespace zvowebview {

/// The widget of a container: tells of dragged files, and can move its frameless window.
class WebView : public QWebEngineView
{
    Q_OBJECT

public:
    WebView(QWebEnginePage* page, QWidget* parent);

    /// Does nothing when the left button is already up again: the page's request takes a moment.
    void startWindowDrag();

signals:
    void filesDragged(const QStringList& paths);

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag { Idle, Pressed, Moving };

    Drag m_drag = Drag::Idle;
    QPoint m_grip; ///< Where the window was pressed, from its top left corner.
};

} // namespace zvowebview
