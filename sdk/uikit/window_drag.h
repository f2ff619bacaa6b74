#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

/// Moves a frameless window with the mouse while the left button is down. GUI thread only.
class KWindowDrag
{
public:
    /// Takes each of the window's mouse events, also those before the start.
    void track(QWidget* window, const QMouseEvent& event);
    /// Does nothing while the left button is up.
    void start();
    bool isMoving() const { return m_state == State::Moving; }

private:
    enum class State { Idle, Pressed, Moving };

    State m_state = State::Idle;
    QPoint m_grip; ///< Where the window was pressed, from its top left corner.
};
