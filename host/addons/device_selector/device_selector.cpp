#include "records/device_operations.h"
#include "records/drel_types.h"
#include "sdk/app/cloud_service.h"
#include "sdk/app/core_application.h"
#include "sdk/app/telemetry.h"
#include "sdk/runtime/json_helper.h"
#include "sdk/uikit/device_selector_dlg.h"
#include "sdk/uikit/draw_helper.h"

#include <QLabel>
#include <QListWidget>
#include <QUuid>
#include <QVBoxLayout>

using namespace SoftBus::Protocol;

namespace {

/// A pop-up list of the user's other devices, asked for afresh whenever it is shown.
class DeviceSelector : public IKDeviceSelectorDlg
{
    Q_OBJECT

public:
    explicit DeviceSelector(QWidget* parent)
        : IKDeviceSelectorDlg(parent, Qt::Popup)
    {
        for (QLabel* label : {m_title, m_subtitle})
            label->setTextFormat(Qt::PlainText);
        QFont bold = m_title->font();
        bold.setBold(true);
        m_title->setFont(bold);
        m_subtitle->setWordWrap(true);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_title);
        layout->addWidget(m_subtitle);
        layout->addWidget(m_devices);
        setFocusProxy(m_devices);

        connect(m_devices, &QListWidget::itemClicked, this, &DeviceSelector::choose);
        connect(m_devices, &QListWidget::itemActivated, this, &DeviceSelector::choose);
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
        QPalette palette = KDrawHelper::getPaletteFromTheme("DeviceSelector");
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        setPalette(palette);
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
        }
    }

private:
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
        // Some styles activate an item by the same click that has just chosen it.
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
