/*
 * Helpers for tests that move files between devices: file contents, request bodies, readings of
 * recorded statuses, and a task that can be stopped midway. The readers work on the Answers that a
 * BusDevice fills; endOf and waitUntilDone wait, while statusesOf and firstOffsetOf look only at
 * what has come so far. HeldTask blocks inside its reply callback, and a state shared with that
 * callback carries the signals both ways.
 */
#include "tests/host/support/transfer_fixture.h"

#include <QDir>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>

namespace Testing {

QByteArray noise(int size)
{
    // One word more than the division gives covers the remainder: 10 bytes take 3 words, of which
    // 10 of the 12 bytes are used.
    std::vector<quint32> words(size / sizeof(quint32) + 1);
    QRandomGenerator::securelySeeded().fillRange(words.data(), qsizetype(words.size()));
    return {reinterpret_cast<const char*>(words.data()), size};
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

void rewriteInPlace(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before = {};
    ASSERT_EQ(stat(name.constData(), &before), 0) << name.constData();
    QFile file(path);
    // ReadWrite keeps the file and its length, whereas WriteOnly alone would truncate it first.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(noise(int(before.st_size))), before.st_size);
    // Closing writes out what is buffered; a write after the times are set back would move them
    // again.
    file.close();
    const timespec times[] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, name.constData(), times, 0), 0);
}

QString sendBody(const QString& path, int channels, const QString& msgId)
{
    // The channels are bits, so 3 asks for NearField and TempSpace together. extraJson is a string
    // that itself holds JSON, hence the escaped quotes. The path is inserted as it stands and must
    // not need escaping.
    return QString(R"({"action":"relvane","version":1,"content":"the body","inputPath":"%1",)"
                   R"("source":"relvane","devices":{"devices":[]},"operationTypes":%2,)"
                   R"("expiration":1,"needSendUploadMsg":false,"sendOnLowVersion":false,)"
                   R"("extraJson":"{\"msgId\":\"%3\",\"cloudDir\":\"Application|Relvane\"}"})")
        .arg(path, QString::number(channels), msgId);
}

QString downloadBody(const QString& fileId, qint64 size, const QString& path)
{
    return QString(R"({"inputFilePath":"%1","outputFilePath":"%2","inputFileSizeInByte":%3,)"
                   R"("source":"","clientId":0,"action":"relvane"})")
        .arg(fileId, path, QString::number(size));
}

QList<QJsonObject> statusesOf(const Answers& answers, const QString& channel)
{
    QList<QJsonObject> statuses;
    for (const Answer& answer : answers.all()) {
        if (const QJsonObject status = answer.json(); status["channel"] == channel)
            statuses.append(status);
    }
    return statuses;
}

QJsonObject endOf(const Answers& answers, const QString& channel)
{
    // Paused counts as an end here, as do Failed, Cancelled and Finished.
    const auto isEnd = [&](const Answer& answer) {
        const QJsonObject status = answer.json();
        return status["channel"] == channel && status["transferStatus"] != Waiting
               && status["transferStatus"] != Running;
    };
    return answers.waitFor(isEnd).json();
}

qint64 firstOffsetOf(const Answers& answers, const QString& channel)
{
    // This does not wait, so the transfer should have got under way first. A result of 0 means a
    // start from the beginning, a larger one a resumed transfer, and -1 that no running status was
    // recorded.
    for (const QJsonObject& status : statusesOf(answers, channel)) {
        if (status["transferStatus"] == Running)
            return status["outputFileSizeInByte"].toInt();
    }
    return -1;
}

void waitUntilDone(const Answers& answers)
{
    answers.waitFor([](const Answer& answer) { return answer.done; });
}

FreshDevices::FreshDevices(const QStringList& names)
{
    // A folder that does not exist counts as removed. As a base class this runs before the members
    // of a derived fixture, so devices held there start on empty folders.
    for (const QString& name : names)
        EXPECT_TRUE(QDir(host().path(name)).removeRecursively()) << name.toStdString();
}

HeldTask::HeldTask(BusDevice& device, Operation operation, const QString& body, qint64 taskId)
{
    // The callback shares the state instead of using the HeldTask for it, so later answers have
    // somewhere to go after the HeldTask is gone.
    const auto recordAndHold = [state = m_state](int, const std::string& text) {
        Answer answer;
        communicationContentFromJson(answer, text);
        state->answers.add(answer);
        // The answer is recorded before the hold is announced, so a test that sees the hold can
        // read it. Once mayGo is true, wait(false) returns immediately and later progress passes
        // freely.
        if (answer.json()["outputFileSizeInByte"].toInt() > 0) {
            state->isHeld = true;
            state->mayGo.wait(false);
        }
        return CobLifeState::Alive;
    };
    device.core().dispatcher().send(communicationContentToJson(CommunicationContent{
                                        .taskId = taskId, .operation = operation, .body = body}),
                                    recordAndHold,
                                    [this](qint64 accepted) { m_taskId = accepted; });
    EXPECT_TRUE(waitUntil([this] { return m_state->isHeld.load(); }));
}

HeldTask::~HeldTask()
{
    // Without this a test that ends early would leave the callback blocked.
    letGo();
}

void HeldTask::letGo()
{
    // The value must change before the notification, or a woken waiter would see false and go back
    // to sleep.
    m_state->mayGo = true;
    m_state->mayGo.notify_all();
}

void HeldTask::letGoAfter(BusDevice& device, Operation operation, const QString& body,
                          qint64 taskId)
{
    const auto stopping = device.send(operation, body, taskId);
    // Requests are handled in order, and this one is refused at once.
    device.ask(Operations::RecoverTask);
    letGo();
    // The answer to the stop is awaited only after letGo(), so that the wait does not depend on a
    // task that is still blocked.
    EXPECT_EQ(stopping->at(0).code, 0);
}

} // namespace Testing
