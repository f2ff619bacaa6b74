#pragma once

#include <QPointer>
#include <QWidget>

/// A translucent window around a frameless one, which it follows and never covers.
///
/// Without a compositor nothing can be translucent, so there it shrinks to its body and an outline.
class KShadowWindow : public QWidget
{
public:
    KShadowWindow(QWidget* parent, QWidget* target);

    void updateShadowGeometry();

protected:
    QWidget* target() const { return m_target; }

    /// How far the solid body reaches beyond the target, and how far the shadow beyond that.
    virtual QMargins bodyMargins() const { return {}; }
    virtual QMargins shadowMargins() const = 0;
    virtual void drawShadow(QPainter& painter) const = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect outlineRect() const;

    const QPointer<QWidget> m_target;
    const bool m_composited;
};

/// The plain shadow of a frameless window; clicks go through it.
class KLiteShadowBorder : public KShadowWindow
{
public:
    KLiteShadowBorder(QWidget* parent, QWidget* target, int size);

    void setRadius(int radius) { m_radius = radius; }

protected:
    QMargins shadowMargins() const override { return QMargins() + m_size; }
    void drawShadow(QPainter& painter) const override;

private:
    const int m_size;
    int m_radius = 0;
};
