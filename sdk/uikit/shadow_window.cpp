#include "sdk/uikit/shadow_window.h"

#include "sdk/os/window.h"
#include "sdk/uikit/draw_helper.h"

#include <QEvent>
#include <QPainter>

KShadowWindow::KShadowWindow(QWidget* parent, QWidget* target)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_target(target)
    , m_composited(zvort::os::canBeTranslucent())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (!target)
        return;
    setWindowFlag(Qt::WindowStaysOnTopHint, target->windowFlags() & Qt::WindowStaysOnTopHint);
    target->installEventFilter(this);
}

void KShadowWindow::updateShadowGeometry()
{
    if (!m_target)
        return;
    const QMargins margins = shadowMargins() + bodyMargins();
    setGeometry(m_target->geometry() + margins);

    // The hole is needed because window managers like to keep tool windows on top.
    setMask(QRegion(m_composited ? rect() : outlineRect()) - (rect() - margins));
}

bool KShadowWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_target)
        return false;

    if (event->type() == QEvent::Show)
        show();
    else if (event->type() == QEvent::Hide)
        hide();
    else if (isVisible() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        updateShadowGeometry();
    return false;
}

void KShadowWindow::showEvent(QShowEvent* event)
{
    updateShadowGeometry();
    QWidget::showEvent(event);
}

void KShadowWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_composited) {
        painter.fillRect(outlineRect(), palette().mid());
        painter.fillRect(rect() - shadowMargins(), palette().window());
    }
    drawShadow(painter);
}

QRect KShadowWindow::outlineRect() const
{
    return rect() - (shadowMargins() - 1);
}

KLiteShadowBorder::KLiteShadowBorder(QWidget* parent, QWidget* target, int size)
    : KShadowWindow(parent, target)
    , m_size(size)
{
    setWindowFlags(windowFlags() | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
}

void KLiteShadowBorder::drawShadow(QPainter& painter) const
{
    KDrawShadowArgs shadow;
    shadow.rect = rect();
    shadow.size = m_size;
    shadow.radius = m_radius;
    KDrawHelper::drawShadowBorder(painter, shadow);
}
