#pragma once

#include <QAbstractNativeEventFilter>

/// Turns the end of the user's log-on, suspend and resume into usage reports. Consumes nothing.
/// A member of the manager; GUI thread only.
class KNativeEventFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;
};
