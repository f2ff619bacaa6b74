#pragma once

#include "sdk/uikit/skeleton_load_widget.h"

/// What the main panel shows while its page loads; the window can be moved, minimized and closed.
class KWebSkeletonLoadWidget : public KLiteSkeletonLoadWidget
{
    Q_OBJECT

public:
    explicit KWebSkeletonLoadWidget(QWidget* panel);

public slots:
    void onMinimizeWindow() { window()->showMinimized(); }
    void onCloseWindow() { window()->close(); }

protected:
    void init() override;
    void buildShapes() override;

private:
    QWidget* makeLine();
};
