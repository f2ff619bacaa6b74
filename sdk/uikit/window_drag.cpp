#include "sdk/uikit/window_drag.h"

#include <QMouseEvent>
#include <QWidget>

void KWindowDrag::track(QWidget* window, const QMouseEvent& event)
{
    if (!event.buttons().testFlag(Qt::LeftButton)) {
        m_state = State::Idle;
    } else if (event.button() == Qt::LeftButton) {
        m_state = State::Pressed;
        m_grip = event.globalPos() - window->pos();
    } else if (isMoving()) {
        window->move(event.globalPos() - m_grip);
    }
}

void KWindowDrag::start()
{
    if (m_state == State::Pressed)
        m_state = State::Moving;
}
