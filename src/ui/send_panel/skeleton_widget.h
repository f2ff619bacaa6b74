#pragma once

#include "sdk/uikit/skeleton_load_widget.h"

/// What the send panel shows until its page asks to be seen. A child of the panel.
class KSendMyDeviceSkeletonWidget : public KLiteSkeletonLoadWidget
{
    Q_OBJECT

public:
    KSendMyDeviceSkeletonWidget(QWidget* panel, bool large);

public slots:
    void onSkinChanged();

protected:
    void init() override;
    void buildShapes() override;
    void paintEvent(QPaintEvent* event) override;

private:
    const bool m_large;
    int m_cornerRadius = 0;
};
