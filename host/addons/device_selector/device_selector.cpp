#include "records/device_operations.h"
#include "records/drel_types.h"
#include "sdk/app/cloud_service.h"
#include "sdk/app/core_application.h"
#include "sdk/app/telemetry.h"
#include "sdk/runtime/json_helper.h"
#include "sdk/uikit/device_selector_dlg.h"
#include "sdk/uikit/draw_helper.h"
#include "sdk/uikit/style.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUuid>

using namespace SoftBus::Protocol;

namespace {

constexpr char themeClass[] = "DeviceSelector";

// In unscaled pixels.
constexpr int selectorWidth = 300;
constexpr int margin = 16;
constexpr int spacing = 8;
constexpr int rowHeight = 36;
constexpr int shownRows = 5;

/// The panel's look. Each {colour} is a property of the theme class, each {length} a number of
/// unscaled pixels.
constexpr char styleTemplate[] = R"(
    #selector { background: {background}; border: 1px solid {border}; }
    QLabel { color: {text}; font-size: {14}; }
    #title { font-size: {16}; font-weight: 600; }
    #subtitle { color: {subtitle}; }
    QListWidget { background: {background}; border: 0; outline: 0; font-size: {14}; }
    QListWidget::item { color: {text}; height: {36}; padding: 0 {10}; border-radius: {6}; }
    QListWidget::item:hover { background: {background-hover}; }
    QListWidget::item:selected { color: {text}; background: {selected}; }
    QPushButton { min-width: {80}; height: {30}; padding: 0 {14}; border-radius: {6};
                  font-size: {14}; }
    #cancel { color: {text}; background: {background}; border: 1px solid {border}; }
    #cancel:hover { background: {background-hover}; }
    #send { color: {accent-text}; background: {accent}; border: 0; }
    #send:disabled { color: {disabled-text}; background: {disabled}; }
)";

/// The colours of the template, with the light ones for a suite that has no skin.
constexpr std::pair<const char*, const char*> themeColors[] = {
    {"background", "#ffffff"},
    {"border", "#d7d9de"},
    {"text", "#1d2433"},
    {"subtitle", "#5f6b82"},
    {"background-hover", "#121e2a42"},
    {"selected", "#dde7fc"},
    {"accent", "#2f63d8"},
    {"accent-text", "#ffffff"},
    {"disabled", "#e6e9ef"},
    {"disabled-text", "#8a93a6"},
};
constexpr int templateLengths[] = {6, 10, 14, 16, 30, 36, 80};

/// The light or dark look, as the skin is now.
QString themedStyleSheet()
{
    QString sheet(styleTemplate);
    for (const auto& [property, light] : themeColors) {
        const QColor color = KDrawHelper::getColorFromTheme(themeClass, property, QColor(light));
        const QString css = QString("rgba(%1, %2, %3, %4)")
                                .arg(QString::number(color.red()), QString::number(color.green()),
                                     QString::number(color.blue()), QString::number(color.alpha()));
        sheet.replace(QString("{%1}").arg(property), css);
    }
    for (const int length : templateLengths) {
        const QString scaled = QString::number(qRound(KLiteStyle::dpiScaled(length))) + "px";
        sheet.replace(QString("{%1}").arg(length), scaled);
    }
    return sheet;
}

/// A pop-up list of the user's other devices, asked for afresh whenever it is shown. A click picks
/// a device, and Send or Enter sends to it; Cancel or Escape closes the list.
class DeviceSelector : public IKDeviceSelectorDlg
{
    Q_OBJECT

public:
    explicit DeviceSelector(QWidget* parent)
        : IKDeviceSelectorDlg(parent, Qt::Popup)
    {
        setObjectName("selector");
        setAttribute(Qt::WA_StyledBackground);
        setFixedWidth(qRound(KLiteStyle::dpiScaled(selectorWidth)));
        m_title->setObjectName("title");
        m_subtitle->setObjectName("subtitle");
        for (QLabel* label : {m_title, m_subtitle})
            label->setTextFormat(Qt::PlainText);
        m_subtitle->setWordWrap(true);
        m_devices->setFixedHeight(qRound(KLiteStyle::dpiScaled(rowHeight * shownRows)));
        m_devices->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

        // The keyboard stays with the list, where Enter and Escape act.
        m_cancel->setObjectName("cancel");
        m_send->setObjectName("send");
        for (QPushButton* button : {m_cancel, m_send}) {
            button->setFocusPolicy(Qt::NoFocus);
            button->setCursor(Qt::PointingHandCursor);
        }
        m_send->setEnabled(false);

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(qRound(KLiteStyle::dpiScaled(spacing)));
        buttons->addStretch();
        buttons->addWidget(m_cancel);
        buttons->addWidget(m_send);

        auto* layout = new QVBoxLayout(this);
        const int inset = qRound(KLiteStyle::dpiScaled(margin));
        layout->setContentsMargins(inset, inset, inset, inset);
        layout->setSpacing(qRound(KLiteStyle::dpiScaled(spacing)));
        layout->addWidget(m_title);
        layout->addWidget(m_subtitle);
        layout->addWidget(m_devices);
        layout->addLayout(buttons);
        setFocusProxy(m_devices);

        connect(m_devices, &QListWidget::itemActivated, this, &DeviceSelector::choose);
        connect(m_devices, &QListWidget::currentItemChanged, this,
                [this](const QListWidgetItem* current) { m_send->setEnabled(current); });
        connect(m_send, &QPushButton::clicked, this, [this] {
            if (const QListWidgetItem* item = m_devices->currentItem())
                choose(item);
        });
        connect(m_cancel, &QPushButton::clicked, this, &QWidget::hide);
    }

    void setType(int type) override { m_type = type; }
    void setTitle(const QString& title) override { m_title->setText(title); }
    void setSubTitle(const QString& subtitle) override { m_subtitle->setText(subtitle); }
    void setSource(const QString& source) override { m_source = source; }
    QString selectorId() const override { return m_id; }

protected:
    void showEvent(QShowEvent*) override
    {
        // The suite's skin may have turned dark since the last time.
        setStyleSheet(themedStyleSheet());
        // A pop-up takes the keyboard, and passes it on to the widget that has the focus in it.
        m_devices->setFocus(Qt::PopupFocusReason);
        queryDevices();
        emit sigShow();
    }

    void hideEvent(QHideEvent*) override { emit sigHide(); }

private slots:
    void onDevices(bool success, const QString&, const DrelIpcResult& result)
    {
        DeviceResponse<DeviceInfoList> response;
        if (!success || !response.loadDataFirst(result.values.value("response")))
            return;
        // The answer may come after the user has picked a device of the list shown before.
        const QListWidgetItem* picked = m_devices->currentItem();
        const QString pickedId = picked ? idOf(*picked) : QString();
        m_devices->clear();
        for (const DeviceInfo& device : std::as_const(response.data.devices)) {
            const IdentifyInfo& identity = device.identifyInfo;
            if (identity.deviceId == KDcInfoCDetail::getHdid3())
                continue;
            auto* item = new QListWidgetItem(identity.deviceName, m_devices);
            item->setData(Qt::UserRole, QJsonObject{{"appId", identity.appId},
                                                    {"userId", identity.userId},
                                                    {"deviceId", identity.deviceId},
                                                    {"deviceName", identity.deviceName}});
            if (identity.deviceId == pickedId)
                m_devices->setCurrentItem(item);
        }
    }

private:
    static QString idOf(const QListWidgetItem& item)
    {
        return item.data(Qt::UserRole).toJsonObject().value("deviceId").toString();
    }

    void queryDevices()
    {
        ulvex::drel::DrelIpcArg arg;
        arg.method = "getSoftBussDeviceList";
        arg.argMap = {{"status", "0"}, {"ability", "1"}, {"app_id", "ulvex-office"}};
        if (KCloudSvrProxy* cloud = KCoreApplication::services().cloud)
            cloud->callMethod("drelIpcCall", {"DrelIpcArg", &arg}, this, "onDevices");
    }

    void choose(const QListWidgetItem* item)
    {
        // A style may activate an item by the click that has just picked it, and the Send button
        // may be pressed in the same moment.
        if (isHidden())
            return;
        QJsonObject choice = item->data(Qt::UserRole).toJsonObject();
        choice["type"] = m_type;
        choice["source"] = m_source;
        emit sigSelectDevice(JsonHelper::convertQJsonToString(choice));
        hide();
    }

    QLabel* const m_title = new QLabel(this);
    QLabel* const m_subtitle = new QLabel(this);
    QListWidget* const m_devices = new QListWidget(this);
    QPushButton* const m_cancel = new QPushButton(tr("Cancel"), this);
    QPushButton* const m_send = new QPushButton(tr("Send"), this);
    const QString m_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    int m_type = 0;
    QString m_source;
};

} // namespace

extern "C" IKDeviceSelectorDlg* CreateIKDeviceSelectorDlgObj(QWidget* parent)
{
    return new DeviceSelector(parent);
}

#include "device_selector.moc"
