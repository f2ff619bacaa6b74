#include "ui/send_panel/error_widget.h"

#include "sdk/uikit/style.h"
#include "ui/panel_parts.h"
#include "ui/skin_change.h"
#include "ui/window_dragger.h"

#include <QBoxLayout>

using namespace PanelParts;

KSendMyDeviceErrorWidget::KSendMyDeviceErrorWidget(QWidget* panel)
    : KLiteWidget(panel)
{
    WindowDragger::install(this);
    connectSkinChange(this, [this] { onSkinChanged(); });
    applyThemeClass("KSendMyDeviceErrorWidget");

    QBoxLayout* layout = column(this);
    layout->addLayout(titleRow(this, tr("send to my device")));
    addSpace(layout, 55);
    layout->addWidget(errorImage(this), 0, Qt::AlignCenter);
    addSpace(layout, 16);
    layout->addWidget(makeText(), 0, Qt::AlignCenter);
    addSpace(layout, 16);
    layout->addWidget(makeRefreshButton(), 0, Qt::AlignHCenter);
    // Up to this much: the window is not high enough for all of it.
    layout->addItem(new QSpacerItem(0, static_cast<int>(KLiteStyle::dpiScaled(110)),
                                    QSizePolicy::Minimum, QSizePolicy::Maximum));
}

QWidget* KSendMyDeviceErrorWidget::makeText()
{
    auto* text = new KLiteLabel(tr("load web fail"), this);
    text->applyThemeClass("KSendMyDeviceContent");
    text->setAlignment(Qt::AlignCenter);
    text->setFixedSize(KLiteStyle::dpiScaledSize(210, 22));
    return text;
}

QWidget* KSendMyDeviceErrorWidget::makeRefreshButton()
{
    auto* button = new KLiteButton(this);
    button->setObjectName("refresh");
    button->applyThemeClass("KSendMyDeviceErrorReloadBtn");
    button->setText(tr("web refresh"));
    setButtonSize(button, 70);
    connect(button, &KLiteButton::clicked, this, &KSendMyDeviceErrorWidget::onReload);
    return button;
}
