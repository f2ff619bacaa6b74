#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace zvoacctoutsdk {

struct KAccount
{
    QString accountId;
};

/// The host's view of who is signed in; lives on the GUI thread.
class KAccountSdkProxy : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual std::optional<KAccount> getAccount(const QString& clientName) const = 0;

signals:
    void currentAccountChanged();
};

} // namespace zvoacctoutsdk
