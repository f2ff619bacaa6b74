#pragma once

#include "sdk/os/system_message.h"
#include "sdk/uikit/widgets.h"

/// What the main panel shows once it has given up on its page. A child of the panel.
class KLoadErrorWidget : public KLiteUiDelayInit<QWidget>
{
    Q_OBJECT

public:
    explicit KLoadErrorWidget(QWidget* panel);

    /// The page type under which clicks are reported.
    void setReason(const QString& reason) { m_reason = reason; }

signals:
    void reloadBtnClicked();
    void sigSessionUnlock();

public slots:
    void onMinimizeWindow();
    void onCloseWindow();
    void onFeedback();
    void onReload();

protected:
    void init() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLayout* makeTitleRow();
    QWidget* makeText();
    QWidget* makeRefreshButton();
    void reportClick(const QString& button) const;
    void onSystemMessage(zvort::os::SystemMessage message);

    QString m_reason;
    zvort::os::SystemMessageWatch m_systemMessages;
};
