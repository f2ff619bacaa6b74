#pragma once

#include "sdk/uikit/shadow_window.h"

/// The send panel's themed frame and shadow. It deletes itself when its target is destroyed.
class KSendMyDeviceShadowWidget : public KShadowWindow
{
    Q_OBJECT

public:
    KSendMyDeviceShadowWidget(QWidget* target, QString themeClass);

public slots:
    void onSkinChanged();

protected:
    QMargins bodyMargins() const override;
    QMargins shadowMargins() const override;
    void drawShadow(QPainter& painter) const override;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activateTarget();

    const QString m_themeClass;
};
