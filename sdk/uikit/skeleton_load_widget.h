#pragma once

#include "sdk/uikit/widgets.h"

#include <QPainterPath>
#include <QVariantAnimation>

#include <chrono>

/// Placeholder shapes with a shine that sweeps across them while the widget is showing.
class KLiteSkeletonLoadWidget : public KLiteUiDelayInit<QWidget>
{
public:
    explicit KLiteSkeletonLoadWidget(QWidget* parent = nullptr);

    void setRoundInterval(std::chrono::milliseconds interval);
    void setBaseColor(const QColor& color) { m_baseColor = color; }
    void setGradientColor(const QColor& color) { m_gradientColor = color; }

protected:
    /// Builds the shapes.
    void init() override;
    virtual void buildShapes() = 0;

    /// Adds a rounded rectangle, given in unscaled pixels.
    void addShape(const QRect& rect, int radius);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLinearGradient shine() const;

    QPainterPath m_shapes;
    QColor m_baseColor;
    QColor m_gradientColor;
    QVariantAnimation m_sweep;
};
