#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

class QWidget;

/// Lets the user move a frameless window by dragging one of its widgets with the left button.
class WindowDragger : public QObject
{
public:
    /// The widget owns the dragger.
    static void install(QWidget* widget);

private:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override;

    std::optional<QPoint> m_grip; ///< While the button is down: where the window is held.
};
