#include "ui/panel_parts.h"

#include "sdk/uikit/style.h"
#include "sdk/uikit/widgets.h"

#include <QBoxLayout>

using KLiteStyle::dpiScaled;
using KLiteStyle::dpiScaledSize;

namespace PanelParts {

namespace {

constexpr int buttonHeight = 30;

QBoxLayout* row(int margin)
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(QMargins() + margin);
    return layout;
}

} // namespace

void addSpace(QBoxLayout* layout, int length)
{
    layout->addSpacing(static_cast<int>(dpiScaled(length)));
}

QWidget* bar(QWidget* parent, const QString& color)
{
    auto* widget = new QWidget(parent);
    widget->setStyleSheet(QString("QWidget {background-color: %1;}").arg(color));
    widget->setAutoFillBackground(true);
    return widget;
}

QLabel* errorImage(QWidget* parent)
{
    auto* image = new QLabel(parent);
    image->setFixedSize(dpiScaledSize(100, 100));
    image->setPixmap(QIcon(":/icons_svg/zvorelvane_loaderror_bg.svg").pixmap(image->size()));
    return image;
}

void setButtonSize(QWidget* button, int width)
{
    const QSize size = dpiScaledSize(width, buttonHeight);
    button->setMinimumWidth(size.width());
    button->setFixedHeight(size.height());
}

KLiteButton* titleButton(QWidget* parent, const QString& name, int width)
{
    const QString path = ":/icons_svg/zvorelvane_%1_%2.svg";
    QIcon icon;
    icon.addFile(path.arg(name, "press"), {}, QIcon::Selected);
    icon.addFile(path.arg(name, "hover"), {}, QIcon::Active);
    icon.addFile(path.arg(name, "normal"), {}, QIcon::Normal);

    auto* button = new KLiteButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setFixedSize(KUlvexStyle::dpiScaledSize(width, buttonHeight));
    button->setIconSize(button->size());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QBoxLayout* windowButtonRow(KLiteButton* minimize, KLiteButton* close, KLiteButton* extra)
{
    QWidget* separator = bar(close->parentWidget(), "#C6CED6");
    separator->setFixedSize(dpiScaledSize(1, 12));

    QBoxLayout* layout = row(10);
    layout->addStretch();
    if (extra) {
        layout->addWidget(extra);
        addSpace(layout, 6);
    }
    layout->addWidget(separator);
    addSpace(layout, 6);
    layout->addWidget(minimize);
    addSpace(layout, 4);
    layout->addWidget(close);
    return layout;
}

QBoxLayout* titleRow(QWidget* parent, const QString& title)
{
    auto* label = new KLiteLabel(title, parent);
    label->applyThemeClass("KSendMyDeviceTitle");
    label->setFixedSize(dpiScaledSize(130, 24));

    QBoxLayout* layout = row(static_cast<int>(dpiScaled(18)));
    layout->addWidget(label);
    layout->addStretch();
    return layout;
}

QBoxLayout* column(QWidget* parent)
{
    auto* layout = new QVBoxLayout(parent);
    layout->setSpacing(0);
    layout->setContentsMargins({});
    return layout;
}

} // namespace PanelParts
