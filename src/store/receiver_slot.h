#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace KRelvane {

/// A callback by name, which does nothing once its receiver is gone.
struct ReceiverSlot
{
    QPointer<QObject> receiver;
    QString slot; ///< The bare method name.

    bool isSet() const { return receiver && !slot.isEmpty(); }

    /// Direct on the receiver's thread, queued from any other.
    void invoke(QGenericArgument first, QGenericArgument second = {}) const
    {
        if (isSet())
            QMetaObject::invokeMethod(receiver, qPrintable(slot), first, second);
    }
};

} // namespace KRelvane
