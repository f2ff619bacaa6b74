#include "sdk/uikit/widgets.h"

#include "sdk/uikit/draw_helper.h"
#include "sdk/uikit/style.h"

#include <QPainter>

using KDrawHelper::getColorFromTheme;

namespace {

QFont textFont(const QWidget& widget, const QString& themeClass)
{
    QFont font = KDrawHelper::getFontFromTheme(themeClass, KThemeKey::text).resolve(widget.font());
    if (font.pixelSize() > 0)
        font.setPixelSize(qRound(KLiteStyle::dpiScaled(font.pixelSize())));
    return font;
}

void drawText(QPainter& painter, const QWidget& widget, const QString& themeClass,
              Qt::Alignment alignment, const QString& text)
{
    const QRect rect = widget.contentsRect();
    painter.setFont(textFont(widget, themeClass));
    painter.setPen(
        getColorFromTheme(themeClass, KThemeKey::text, widget.palette().windowText().color()));
    painter.drawText(rect, static_cast<int>(alignment),
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
}

} // namespace

void KLiteWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    KDrawHelper::drawBackGround(painter, m_themeClass, rect());
}

void KLiteLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawText(painter, *this, m_themeClass, alignment(), text());
}

KLiteButton::KLiteButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
}

QSize KLiteButton::sizeHint() const
{
    if (!icon().isNull())
        return iconSize();
    const QSize padding = KLiteStyle::dpiScaledSize(16, 8);
    return QFontMetrics(textFont(*this, m_themeClass)).size(Qt::TextSingleLine, text()) + padding;
}

void KLiteButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (icon().isNull()) {
        drawFace(painter);
        drawText(painter, *this, m_themeClass, Qt::AlignCenter, text());
        return;
    }
    const QIcon::Mode mode = isDown()       ? QIcon::Selected
                             : underMouse() ? QIcon::Active
                                            : QIcon::Normal;
    icon().paint(&painter, rect(), Qt::AlignCenter, mode);
}

void KLiteButton::drawFace(QPainter& painter) const
{
    QColor face =
        getColorFromTheme(m_themeClass, KThemeKey::background, palette().button().color());
    if (underMouse())
        face = getColorFromTheme(m_themeClass, KThemeKey::backgroundHover, face);
    if (isDown())
        face = getColorFromTheme(m_themeClass, KThemeKey::backgroundPressed, face);
    const qreal radius = KLiteStyle::dpiScaled(
        KDrawHelper::getHintFromTheme(m_themeClass, KThemeKey::borderRadius, 0));

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(getColorFromTheme(m_themeClass, KThemeKey::border, palette().mid().color()));
    painter.setBrush(face);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
