/*
 * A second window that paints the frame and shadow around the send panel. Its margins and drawing
 * come from one theme class and are refreshed when the skin changes. The two windows act as one:
 * activating the shadow activates the panel, and activating the panel raises both.
 */
#include "ui/send_panel/shadow_widget.h"

#include "sdk/uikit/draw_helper.h"
#include "sdk/uikit/style.h"
#include "ui/skin_change.h"

#include <QEvent>

namespace {
// Unscaled, like the radius below; used when the theme sets no border radius.
constexpr int defaultRadius = 12;
constexpr int backgroundRadius = 2;
} // namespace

KSendMyDeviceShadowWidget::KSendMyDeviceShadowWidget(QWidget* target, QString themeClass)
    : KShadowWindow(target ? target->parentWidget() : nullptr, target)
    , m_themeClass(std::move(themeClass))
{
    // The shadow is parented to the target's parent, so it would outlive the target without this
    // connection.
    if (target)
        connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    connectSkinChange(this, [this] { onSkinChanged(); });
}

void KSendMyDeviceShadowWidget::onSkinChanged()
{
    // Another skin may bring other margins, so the geometry is renewed before the repaint.
    updateShadowGeometry();
    update();
}

QMargins KSendMyDeviceShadowWidget::bodyMargins() const
{
    const int radius =
        KDrawHelper::getHintFromTheme(m_themeClass, KThemeKey::borderRadius, defaultRadius);
    // Adding a number to empty margins sets all four sides: a radius of 12 at a scale of 1 gives
    // 12 on each.
    return QMargins() + static_cast<int>(KLiteStyle::dpiScaled(radius));
}

QMargins KSendMyDeviceShadowWidget::shadowMargins() const
{
    return KDrawHelper::contentsMarginsOfShadow(KDrawShadowArgs(m_themeClass));
}

void KSendMyDeviceShadowWidget::drawShadow(QPainter& painter) const
{
    if (!KDrawHelper::hasThemeClass(m_themeClass))
        return;

    KDrawShadowArgs shadow(m_themeClass);
    shadow.rect = rect();
    shadow.radius = static_cast<int>(KLiteStyle::dpiScaled(backgroundRadius));
    KDrawHelper::drawShadowBorder(painter, shadow);
    // The background is inset by the shadow's margins, so that it fills the frame and leaves the
    // shadow around it visible.
    KDrawHelper::drawBackGround(painter, m_themeClass, rect() - shadowMargins(), shadow.radius);
}

bool KSendMyDeviceShadowWidget::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        activateTarget();
    } else if (event->type() == QEvent::Show) {
        // Queued, as the target is not on the screen yet.
        QMetaObject::invokeMethod(this, &KSendMyDeviceShadowWidget::activateTarget,
                                  Qt::QueuedConnection);
    }
    return KShadowWindow::event(event);
}

bool KSendMyDeviceShadowWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target() && event->type() == QEvent::WindowActivate) {
        // The order matters: the target is raised last and so ends up above its shadow.
        raise();
        target()->raise();
    }
    return KShadowWindow::eventFilter(watched, event);
}

void KSendMyDeviceShadowWidget::activateTarget()
{
    // The queued call may arrive when the target is already gone.
    if (target())
        target()->activateWindow();
}
