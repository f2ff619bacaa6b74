#include "sdk/uikit/skeleton_load_widget.h"

#include "sdk/uikit/style.h"

#include <QPainter>

KLiteSkeletonLoadWidget::KLiteSkeletonLoadWidget(QWidget* parent)
    : KLiteUiDelayInit(parent)
{
    // The shine is as wide as the widget, and travels from outside its left to outside its right.
    m_sweep.setStartValue(-1.0);
    m_sweep.setEndValue(1.0);
    m_sweep.setLoopCount(-1);
    connect(&m_sweep, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void KLiteSkeletonLoadWidget::setRoundInterval(std::chrono::milliseconds interval)
{
    m_sweep.setDuration(static_cast<int>(interval.count()));
}

void KLiteSkeletonLoadWidget::init()
{
    m_shapes.clear();
    buildShapes();
}

void KLiteSkeletonLoadWidget::addShape(const QRect& rect, int radius)
{
    const qreal scaledRadius = KLiteStyle::dpiScaled(radius);
    m_shapes.addRoundedRect(
        KLiteStyle::dpiScaledRect(rect.x(), rect.y(), rect.width(), rect.height()), scaledRadius,
        scaledRadius);
}

void KLiteSkeletonLoadWidget::showEvent(QShowEvent*)
{
    m_sweep.start();
}

void KLiteSkeletonLoadWidget::hideEvent(QHideEvent*)
{
    m_sweep.stop();
}

void KLiteSkeletonLoadWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A colour that the theme does not have would paint black.
    painter.fillPath(m_shapes, m_baseColor.isValid() ? m_baseColor : palette().mid().color());
    if (m_gradientColor.isValid())
        painter.fillPath(m_shapes, shine());
}

QLinearGradient KLiteSkeletonLoadWidget::shine() const
{
    const qreal left = m_sweep.currentValue().toReal() * width();
    QLinearGradient gradient(left, 0, left + width(), 0);
    gradient.setStops({{0, Qt::transparent}, {0.5, m_gradientColor}, {1, Qt::transparent}});
    return gradient;
}
