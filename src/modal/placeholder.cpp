#include "modal/placeholder.h"

#include "modal/log.h"

#include <QKeyEvent>

using zvort::os::WindowMessage;

namespace {
constexpr std::chrono::milliseconds changeSettleTime(200);
}

KModWidget::KModWidget(QWidget* host, Qt::WindowModality modality, bool follow)
    : QWidget(host, Qt::Dialog | Qt::FramelessWindowHint)
    , m_follow(follow)
{
    setWindowModality(modality);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("server widget");
    resize(1, 1);
    move(-1, -1);
    setProperty("DrelModalWidgetHost", true);

    m_changeTimer.setSingleShot(true);
    m_changeTimer.callOnTimeout(this, &KModWidget::onChangingTimeout);
    m_watch = zvort::os::WindowWatch::install(
        winId(), [this](WindowMessage message) { onWindowMessage(message); });
}

KModWidget::~KModWidget()
{
    Modal::log("KModWidget::~KModWidget");
}

void KModWidget::onChangingTimeout()
{
    if (m_exiting || !m_positionChanging)
        return;
    activateWindow();
    reportActive();
}

void KModWidget::onExitWidget()
{
    Modal::log("KModWidget::onExitWidget");
    m_exiting = true;
}

void KModWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    m_changeTimer.stop();
    close();
}

bool KModWidget::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    postponeActivation();
    return QWidget::nativeEvent(eventType, message, result);
}

void KModWidget::onWindowMessage(WindowMessage message)
{
    if (m_exiting)
        return;
    if (message == WindowMessage::PositionChanging) {
        m_positionChanging = true;
        postponeActivation();
    } else if (m_positionChanging) {
        reportActive();
    }
}

/// A change of position counts as over once the window has had no message for a while.
void KModWidget::postponeActivation()
{
    if (!m_exiting && m_positionChanging && m_follow && m_clientConnected)
        m_changeTimer.start(changeSettleTime);
}

void KModWidget::reportActive()
{
    m_positionChanging = false;
    emit modWidgetActive();
}
