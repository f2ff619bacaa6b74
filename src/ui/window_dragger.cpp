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

    QWidget* window = static_cast<QWidget*>(watched)->window();
    if (!mouse->buttons().testFlag(Qt::LeftButton))
        m_grip.reset();
    else if (mouse->button() == Qt::LeftButton)
        m_grip = mouse->globalPos() - window->pos();
    else if (m_grip)
        window->move(mouse->globalPos() - *m_grip);
    return m_grip.has_value();
}
