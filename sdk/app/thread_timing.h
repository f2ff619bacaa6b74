#pragma once

#include <QObject>

/// Tells add-ons when the host's own start-up is over, so that theirs does not slow it down.
class KThreadTiming : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isThreadTimingFinished() const = 0;

signals:
    void threadTiming();
};
