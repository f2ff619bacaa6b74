#pragma once

#include <QWidget>

/// The window in which the user picks one of their devices. An add-on provides it.
class IKDeviceSelectorDlg : public QWidget
{
    Q_OBJECT

public:
    static constexpr char addonName[] = "zvodeviceselector";
    static constexpr char factoryName[] = "CreateIKDeviceSelectorDlgObj";
    /// The add-on's export. The parent owns the window.
    using Factory = IKDeviceSelectorDlg*(QWidget* parent);

    using QWidget::QWidget;

    virtual void setType(int type) = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void setSubTitle(const QString& subtitle) = 0;
    virtual void setSource(const QString& source) = 0;
    virtual QString selectorId() const = 0;

signals:
    /// The chosen device, as the text of a JSON object.
    void sigSelectDevice(const QString& json);
    void sigShow();
    void sigHide();
};
