#pragma once

#include "tests/e2e/support/device.h"
#include "tests/e2e/support/relay.h"
#include "tests/host/support/transfer_fixture.h"

#include <QMap>

namespace Testing {

/// A device with the name that its main page shows.
struct NamedDevice
{
    const Device& device;
    QString name;
};

/// Leads the sender's near-field connections to the receiver through the line, and returns once
/// the sender shows the receiver's new name and sees that many devices online.
void leadNearFieldThrough(Relay& line, const TestServer& server, const NamedDevice& receiver,
                          Device& sender, int onlineDevices);

/// A desk that sends to a laptop while things go wrong, with a relay on every line between them and
/// their server. Each run ends in expectNothingLost().
class FaultRun : public testing::Test
{
protected:
    static constexpr int fileSize = 8 * mebibyte;
    /// From this size on a file is too large for the cloud.
    static constexpr int sizeLimit = 9 * mebibyte;
    /// Where a held transfer stands still, and what a resumed one saves at the least.
    static constexpr int holdPoint = 4 * mebibyte;
    static constexpr int surelyMoved = 3 * mebibyte;

    explicit FaultRun(const QString& transport = "core");

    /// Starts both devices, and leads the desk's near-field connections through `directLine`.
    void openBoth();
    /// The same for a laptop that has been started again.
    void rerouteNearField();

    /// These two hand the desk something to send, and note it for expectNothingLost().
    void sendText(const QString& text);
    void sendFile(const QString& name, int size = fileSize);
    /// Waits until the desk knows from its configuration what is too large.
    void awaitSizeLimit();

    /// Waits until the line stands still, with a good part of the file on the laptop's disk.
    void awaitHalfReceived(const Relay& line);
    /// Waits until the desk's line stands still amid the upload of that file.
    void awaitHalfUploaded(const QString& name);
    /// Expects that since it was mended the line has carried only what was missing of the file.
    static void expectResumed(const Relay& line, int size = fileSize);

    /// Checks the three promises. What the desk shows as sent is on the laptop once; all else is
    /// still in the desk's list and can be sent again; a finished file is equal byte for byte.
    /// And so it stays when both devices are started again.
    void expectNothingLost();

    TestServer server;
    Relay deskLine;
    Relay laptopLine;
    Relay directLine;
    Device desk;
    Device laptop;

    /// What the desk was given: texts, and the names of files.
    QStringList given;
    /// What the laptop's download folder has to hold in the end.
    QMap<QString, QByteArray> files;

private:
    QStringList settleDesk();
    void expectOnLaptopOnce(QStringList messages);
    void awaitAnnouncement(const QString& name);
    void fetchAndCompare(const QString& name);
    void expectAllDoneAfterRestart();
};

/// The runs that go once over each transport.
class FaultRunOverTransport : public testing::WithParamInterface<const char*>, public FaultRun
{
protected:
    FaultRunOverTransport()
        : FaultRun(GetParam())
    {
    }
};

} // namespace Testing
