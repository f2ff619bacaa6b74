#pragma once

#include <QAbstractButton>
#include <QLabel>

#include <utility>

// These read their theme class whenever they paint, and fall back on the application's palette.

/// A widget filled with its theme class's background.
class KLiteWidget : public QWidget
{
public:
    using QWidget::QWidget;

    void applyThemeClass(const QString& themeClass) { m_themeClass = themeClass; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_themeClass;
};

/// One line of plain text in its theme class's font and colour.
class KLiteLabel : public QLabel
{
public:
    using QLabel::QLabel;

    void applyThemeClass(const QString& themeClass) { m_themeClass = themeClass; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_themeClass;
};

/// A button with a text, in its theme class's colours; or nothing but an icon, whose active mode
/// shows under the mouse and whose selected mode while it is pressed.
class KLiteButton : public QAbstractButton
{
public:
    explicit KLiteButton(QWidget* parent = nullptr);

    void applyThemeClass(const QString& themeClass) { m_themeClass = themeClass; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawFace(QPainter& painter) const;

    QString m_themeClass;
};

/// A widget that builds its contents when it is first shown.
template<typename Widget>
class KLiteUiDelayInit : public Widget
{
public:
    using Widget::Widget;

    void setVisible(bool visible) override
    {
        if (visible && !std::exchange(m_built, true))
            init();
        Widget::setVisible(visible);
    }

protected:
    virtual void init() = 0;

private:
    bool m_built = false;
};
