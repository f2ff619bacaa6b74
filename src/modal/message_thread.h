#pragma once

#include <QThread>

/// The thread of one socket end. Its creator starts and ends it.
class KModQThread : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;

public slots:
    void onClearThread() { deleteLater(); }
};
