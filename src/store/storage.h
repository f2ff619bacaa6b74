#pragma once

#include "store/receiver_slot.h"
#include "store/storage_worker.h"
#include "store/store_keys.h"

#include <QHash>
#include <QObject>
#include <QThread>
#include <QVariantMap>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace KRelvane {

using StoreTask = KStorageWorker::TaskType;

/// The front of the signed-in user's database. It lives on the GUI thread and takes requests from
/// any thread.
///
/// The first request makes the worker and starts its thread; a sign-out stops both. Every request
/// that was accepted runs before the worker stops.
class KStorage : public QObject
{
    Q_OBJECT

public:
    KStorage();
    ~KStorage() override;

    /// Returns the task's id, or 0 when there is no worker to take it. The result comes later, on
    /// the receiver's thread, as a call of `slot(int id, QVariantMap result)`.
    int postTask(StoreTask type, const QVariantMap& params, QObject* receiver = nullptr,
                 const QString& slot = {});

    /// Waits for the result, which is empty when there is no worker to run the task.
    QVariantMap runTaskSync(StoreTask type, const QVariantMap& params);

    /// Whether a row, deleted or not, had that id when the worker opened the file. It reads no
    /// file: the worker reads the ids before its first task, and only a call that comes before
    /// waits for that. The ids that this run makes are told apart by the generator's counters.
    bool hasMsg(qint64 msgId);

signals:
    void sigWorkerRunTask(int id, KRelvane::KStorageWorker::TaskType type,
                          const QVariantMap& params);
    void sigWorkerStarted();
    /// The worker is released; the next request opens the file of whoever is signed in by then.
    void sigWorkerFinish();

private slots:
    void onTaskFinish(int id, const QVariantMap& result);
    void onLoginStatusChanged();
    void onWorkerThreadStarted();
    void onWorkerThreadFinish();

private:
    /// The worker, made when there is none; null when it takes no tasks. Call it under the mutex.
    KStorageWorker* worker();
    void stopWorkerThread();

    std::mutex m_mutex; ///< Guards the members below; never held while a task is waited for.
    std::unique_ptr<KStorageWorker> m_worker;
    /// Sorted; none until the worker has read them.
    std::optional<std::vector<qint64>> m_storedMsgIds;
    std::condition_variable m_storedMsgIdsRead;
    QThread m_thread;
    QString m_databasePath;
    bool m_stopping = false;
    int m_lastTaskId = 0;
    QHash<int, ReceiverSlot> m_callbacks;
};

} // namespace KRelvane
