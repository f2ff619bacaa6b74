#pragma once

#include <QMap>
#include <QString>

/// A message from an add-on to the rest of the suite.
struct KPushMsg
{
    QString target;
    QString name;
    QMap<QString, QString> params;
};

/// Takes push messages. A host hands its address to the add-ons that may use it.
class KPushMsgManager
{
public:
    virtual void pushMsg(const KPushMsg& msg) = 0;

protected:
    ~KPushMsgManager() = default;
};
