#include "tests/e2e/support/fault_run.h"

#include "host/bus/nats/session.h"
#include "host/bus/transfer/file_store.h"
#include "records/bus_device.h"

#include <QDir>
#include <QUrl>

namespace Testing {

namespace {

/// With the patience that several hosts need on a busy machine.
bool eventually(const std::function<bool()>& condition)
{
    return waitUntil(condition, std::chrono::minutes(1));
}

int portOf(const TestServer& server)
{
    return QUrl(server.address().url).port();
}

QStringList optionsFor(const Relay& line, const QString& transport, int sizeLimit)
{
    // On a busy machine the panel would give up on a page that is merely slow to load.
    const QString config =
        QString(R"({"2047": {"relvane_size_limit": %1, "webTimeoutSec": 120}})").arg(sizeLimit);
    return {"--server",    QString("nats://127.0.0.1:%1").arg(line.port()),
            "--transport", transport,
            "--config",    writeFile(host().path("config.json"), config.toUtf8())};
}

/// Such a file is kept in the cloud, and fetched only to be opened.
bool isDocument(const QString& name)
{
    return name.endsWith(".docx");
}

} // namespace

void leadNearFieldThrough(Relay& line, const TestServer& server, const NamedDevice& receiver,
                          Device& sender, int onlineDevices)
{
    Bus::Nats::Session session(server.address());
    const Bus::Nats::Bucket records = session.bucket("relvane_local_devices");
    const QByteArray id = readFile(receiver.device.path("device-id")).trimmed();
    SoftBus::Protocol::DeviceInfo record;
    ASSERT_TRUE(eventually([&] {
        record = {};
        record.load(Bus::Nats::get(records, id).value_or("").toStdString());
        return record.netInfo.port > 0 && record.netInfo.port != line.port();
    }));

    // A new name is the part of the record by which the page shows that the sender has read it.
    const QString name =
        QString("%1 at %2").arg(receiver.name, QString::number(record.netInfo.port));
    record.identifyInfo.deviceName = name;
    line.setTarget(std::exchange(record.netInfo.port, line.port()));
    Bus::Nats::put(records, id, record.toQString().toUtf8());
    session.publish("relvane.local.presence", '*' + id);
    session.flush();
    ASSERT_TRUE(sender.check(
        QString("document.querySelector('.devices').textContent.includes('%1')").arg(name)));
    ASSERT_TRUE(sender.sees(onlineDevices));
}

FaultRun::FaultRun(const QString& transport)
    : deskLine(portOf(server))
    , laptopLine(portOf(server))
    , desk(server, "Desk", optionsFor(deskLine, transport, sizeLimit))
    , laptop(server, "Laptop", optionsFor(laptopLine, transport, sizeLimit))
{
}

void FaultRun::openBoth()
{
    desk.start();
    laptop.start();
    ASSERT_TRUE(desk.awaitMainPage());
    ASSERT_TRUE(laptop.awaitMainPage());
    ASSERT_TRUE(laptop.sees(1));
    rerouteNearField();
}

void FaultRun::rerouteNearField()
{
    leadNearFieldThrough(directLine, server, {laptop, "Laptop"}, desk, 1);
}

void FaultRun::sendText(const QString& text)
{
    given.append(text);
    desk.submit(text);
}

void FaultRun::sendFile(const QString& name, int size)
{
    given.append(name);
    files.insert(name, noise(size));
    EXPECT_EQ(desk.startAgain({writeFile(host().path(name), files[name])}), 0);
}

void FaultRun::awaitSizeLimit()
{
    const QString ask = "clientAPI.call('relvane', 'getQvdFileSizeLimit', {})";
    ASSERT_TRUE(eventually([&] { return desk.page.evaluate(ask)["result"] == sizeLimit; }));
}

void FaultRun::awaitHalfReceived(const Relay& line)
{
    ASSERT_TRUE(eventually([&] {
        const QDir folder(laptop.downloaded(""), "*.part", QDir::NoSort,
                          QDir::Files | QDir::Hidden);
        return line.isHolding()
               && folder.entryInfoList().value(0).size() >= holdPoint - Bus::FileStore::chunkSize;
    }));
}

void FaultRun::awaitHalfUploaded(const QString& name)
{
    ASSERT_TRUE(desk.check(Device::element(name) + "?.querySelector('progress')?.value > 0"));
    ASSERT_TRUE(eventually([&] { return deskLine.isHolding(); }));
}

void FaultRun::expectResumed(const Relay& line, int size)
{
    EXPECT_GE(line.carried(), size - holdPoint);
    EXPECT_LT(line.carried(), size - surelyMoved);
}

void FaultRun::expectNothingLost()
{
    if (!laptop.isRunning()) {
        ASSERT_TRUE(laptop.open());
    }
    const QStringList unsent = settleDesk();
    QStringList sent = given;
    for (const QString& message : unsent)
        sent.removeOne(message);
    ASSERT_NO_FATAL_FAILURE(expectOnLaptopOnce(sent));

    for (const QString& message : unsent) {
        // By now the desk may have learnt that the message did get through.
        if (desk.phaseOf(message) == "failed")
            desk.press(message, "Send again");
        ASSERT_TRUE(desk.shows(message));
    }
    for (const QString& name : files.keys())
        ASSERT_NO_FATAL_FAILURE(awaitAnnouncement(name));
    ASSERT_NO_FATAL_FAILURE(expectOnLaptopOnce(given));

    for (const QString& name : files.keys())
        ASSERT_NO_FATAL_FAILURE(fetchAndCompare(name));
    const QDir::Filters everyFile = QDir::Files | QDir::Hidden;
    for (const QString& name : QDir(laptop.downloaded("")).entryList(everyFile))
        EXPECT_TRUE(files.contains(name)) << qPrintable(name) << " is left over";

    expectAllDoneAfterRestart();
}

/// Waits until the desk is online and sends nothing any more; returns what it has not sent.
QStringList FaultRun::settleDesk()
{
    // The page asks only every two seconds, and may not have seen a short time offline at all.
    const QString ask = "clientAPI.call('relvane', 'network', {})";
    EXPECT_TRUE(eventually([&] { return desk.page.evaluate(ask)["result"] == 1; }));
    EXPECT_TRUE(desk.sees(1));
    EXPECT_TRUE(desk.listsOnce(given));
    EXPECT_TRUE(desk.check("!document.querySelector('.message[data-phase=busy]')"));
    return desk.notDone(given);
}

void FaultRun::expectOnLaptopOnce(QStringList messages)
{
    // A second copy that is still on its way would arrive before this text.
    const QString last = QString("That makes %1").arg(given.size());
    sendText(last);
    ASSERT_TRUE(laptop.shows(last));
    ASSERT_TRUE(desk.shows(last));
    ASSERT_TRUE(laptop.listsOnce(messages));
    EXPECT_TRUE(laptop.check("!document.querySelector('.message[data-phase=busy]')"));
}

/// A file is shown as sent once it has gone directly; its message through the cloud comes later.
void FaultRun::awaitAnnouncement(const QString& name)
{
    if (!given.contains(name) || files[name].size() >= sizeLimit)
        return;
    const QString id = desk.page.evaluate(Device::element(name) + ".dataset.id").toString();
    ASSERT_TRUE(eventually([&] { return desk.storedInCloud(id) > 0; }));
}

void FaultRun::fetchAndCompare(const QString& name)
{
    QString path = laptop.downloaded(name);
    if (isDocument(name)) {
        laptop.press(name, "Open");
        ASSERT_TRUE(eventually([&] { return !laptop.opened().isEmpty(); }));
        path = QUrl(laptop.opened().last()).toLocalFile();
    } else if (given.contains(name) && laptop.phaseOf(name) != "done") {
        laptop.press(name, laptop.phaseOf(name) == "waiting" ? "Download" : "Resume");
        ASSERT_TRUE(laptop.shows(name));
    }
    EXPECT_TRUE(readFile(path) == files[name]) << qPrintable(name) << " differs";
}

void FaultRun::expectAllDoneAfterRestart()
{
    for (Device* device : {&desk, &laptop}) {
        EXPECT_EQ(device->quit(), 0);
        device->start();
    }
    for (Device* device : {&desk, &laptop}) {
        ASSERT_TRUE(device->awaitMainPage());
        ASSERT_TRUE(device->listsOnce(given));
        EXPECT_THAT(device->notDone(given), testing::IsEmpty());
    }
}

} // namespace Testing
