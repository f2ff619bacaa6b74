#pragma once

#include "sdk/uikit/window_drag.h"

#include <QObject>

/// Lets the user move a frameless window by dragging one of its widgets with the left button.
class WindowDragger : public QObject
{
public:
    /// The widget owns the dragger.
    static void install(QWidget* widget);

private:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override;

    KWindowDrag m_drag;
};
