#pragma once

#include "sdk/uikit/widgets.h"

/// What the send panel shows when its page does not load or stops answering. A child of the panel.
class KSendMyDeviceErrorWidget : public KLiteWidget
{
    Q_OBJECT

public:
    explicit KSendMyDeviceErrorWidget(QWidget* panel);

signals:
    void reloadBtnClicked();

public slots:
    void onReload() { emit reloadBtnClicked(); }
    void onSkinChanged() { update(); }

private:
    QWidget* makeText();
    QWidget* makeRefreshButton();
};
