#include "host/bus/transfer/transfers.h"

#include "host/bus/core.h"
#include "host/bus/transfer/file_store.h"
#include "host/bus/transfer/stored_files.h"
#include "host/bus/transfer/task_service.h"

#include <QDir>

namespace Bus {

Transfers::Transfers(Core& core)
    : m_core(core)
    , m_service(new TaskService(core))
{
    m_thread.setObjectName("transfers");
    m_service->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::started, m_service, &TaskService::start);
    QObject::connect(&m_thread, &QThread::finished, m_service, &QObject::deleteLater);
    m_thread.start();
}

Transfers::~Transfers()
{
    m_thread.quit();
    m_thread.wait();
}

void Transfers::makeThumbnail(const QString& fileId, int maxEdge, Done done)
{
    const auto work = [=, this](const StopSignal& stop) {
        return fetchThumbnail(m_core.connection(), fileId, maxEdge, m_core.settings().thumbnailDir,
                              stop);
    };
    runErrand(work, std::move(done));
}

void Transfers::cleanTempSpace(Done done)
{
    const auto work = [this](const StopSignal&) {
        FileStore(m_core.connection(), FileStore::Kind::TempSpace).clear();
        return QString();
    };
    runErrand(work, std::move(done));
}

void Transfers::createCloudFolder(Done done)
{
    const auto work = [this](const StopSignal&) {
        const FileStore cloud(m_core.connection(), FileStore::Kind::Cloud);
        const QString& folder = m_core.settings().cloudDir;
        if (!QDir().mkpath(folder))
            throw Interruption(Outcome::Failed, "cannot create " + folder);
        return folder;
    };
    runErrand(work, std::move(done));
}

void Transfers::fetchCloudFile(const QString& fileId, Done done)
{
    const auto work = [=, this](const StopSignal& stop) {
        return fetchCloudCopy(m_core.connection(), fileId, m_core.settings().cloudDir, stop);
    };
    runErrand(work, std::move(done), "fetch " + fileId);
}

void Transfers::runErrand(std::function<QString(const StopSignal&)> work, Done done,
                          const QString& topic)
{
    const auto errand = [work = std::move(work), done = std::move(done)](const StopSignal& stop) {
        QString path;
        const Ending ending = attempt([&] { path = work(stop); });
        if (ending.outcome != Outcome::Abandoned)
            done(path, ending.reason);
    };
    QMetaObject::invokeMethod(m_service, [=, this] { m_service->runErrand(errand, topic); });
}

} // namespace Bus
