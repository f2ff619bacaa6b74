#include "ui/main_panel/load_error_widget.h"

#include "manager/relvane_manager.h"
#include "sdk/uikit/style.h"
#include "ui/panel_parts.h"
#include "ui/window_dragger.h"
#include "utils/log.h"
#include "utils/open.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPushButton>

using namespace PanelParts;
using zvort::os::SystemMessage;

namespace {

constexpr char textStyle[] = "QLabel{font-size:%1px;background:transparent; "
                             "font-family:Microsoft YaHei;border:none;color:#4F5D79}";

constexpr char refreshButtonStyle[] =
    "QPushButton{ background-color:#ffffff; color:#4F5D79; border-radius:%1px; font-size:%2px; "
    "border:%3px solid #d7d9de}"
    "QPushButton:hover{ background-color:#edf0f2; color:#4F5D79; border-radius:%1px; "
    "font-size:%2px; border:%3px solid #b9bdc6}"
    "QPushButton:pressed{ background-color:#e8ebef; color:#4F5D79; border-radius:%1px; "
    "font-size:%2px; border:%3px solid #afb3bd}";

QString scaledText(int length)
{
    return QString::number(KLiteStyle::dpiScaled(length));
}

} // namespace

KLoadErrorWidget::KLoadErrorWidget(QWidget* panel)
    : KLiteUiDelayInit(panel)
    , m_systemMessages([this](SystemMessage message) { onSystemMessage(message); })
{
    WindowDragger::install(this);
}

void KLoadErrorWidget::init()
{
    QBoxLayout* layout = column(this);
    layout->addLayout(makeTitleRow());
    layout->addStretch();
    layout->addWidget(errorImage(this), 0, Qt::AlignCenter);
    addSpace(layout, 16);
    layout->addWidget(makeText(), 0, Qt::AlignCenter);
    addSpace(layout, 16);
    layout->addWidget(makeRefreshButton(), 0, Qt::AlignHCenter);
    addSpace(layout, 268);
}

QLayout* KLoadErrorWidget::makeTitleRow()
{
    KLiteButton* minimize = titleButton(this, "minimize");
    KLiteButton* close = titleButton(this, "close");
    KLiteButton* feedback = titleButton(this, "feedback", 84);
    connect(minimize, &KLiteButton::clicked, this, &KLoadErrorWidget::onMinimizeWindow);
    connect(close, &KLiteButton::clicked, this, &KLoadErrorWidget::onCloseWindow);
    connect(feedback, &KLiteButton::clicked, this, &KLoadErrorWidget::onFeedback);
    return windowButtonRow(minimize, close, feedback);
}

QWidget* KLoadErrorWidget::makeText()
{
    auto* text = new QLabel(tr("load web fail"), this);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QString(textStyle).arg(scaledText(14)));
    text->setFixedSize(KLiteStyle::dpiScaledSize(210, 22));
    return text;
}

QWidget* KLoadErrorWidget::makeRefreshButton()
{
    auto* button = new QPushButton(tr("web refresh"), this);
    button->setObjectName("refresh");
    setButtonSize(button, 80);
    button->setStyleSheet(
        QString(refreshButtonStyle).arg(scaledText(2), scaledText(14), scaledText(1)));
    connect(button, &QPushButton::clicked, this, &KLoadErrorWidget::onReload);
    return button;
}

void KLoadErrorWidget::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor("#F1F3F7"));
}

void KLoadErrorWidget::onMinimizeWindow()
{
    reportClick("btn_minimize");
    window()->showMinimized();
}

void KLoadErrorWidget::onCloseWindow()
{
    reportClick("btn_close");
    window()->close();
}

void KLoadErrorWidget::onFeedback()
{
    reportClick("btn_feedback");
    KUtils::openFeedback();
}

void KLoadErrorWidget::onReload()
{
    reportClick("btn_reload");
    emit reloadBtnClicked();
}

void KLoadErrorWidget::reportClick(const QString& button) const
{
    if (const KRelvaneStatistics* statistics = KRelvaneMgr::statistics())
        statistics->reportErrorClick(m_reason, button);
}

void KLoadErrorWidget::onSystemMessage(SystemMessage message)
{
    if (message != SystemMessage::Unlock)
        return;
    KUtils::logInfo("WTS_SESSION_UNLOCK", "KLoadErrorWidget::nativeEvent");
    emit sigSessionUnlock();
}
