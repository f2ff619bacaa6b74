#include "ui/window_dragger.h"

#include <QMouseEvent>
#include <QWidget>

void WindowDragger::install(QWidget* widget)
{
    widget->installEventFilter(new WindowDragger(widget));
}

bool WindowDragger::eventFilter(QObject* watched, QEvent* event)
{
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse)
        return false;

    m_drag.track(static_cast<QWidget*>(watched)->window(), *mouse);
    m_drag.start();
    return m_drag.isMoving();
}
