#include "modal/placeholder.h"
#include "sdk/runtime/settings.h"
#include "tests/modal/wiring.h"
#include "tests/support/testing.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>

using namespace std::chrono_literals;
using namespace Testing;

namespace {

/// Both sides in one process, each socket end on its thread.
class ModalWindowEnds : public testing::Test
{
protected:
    KWindowCommunicatorServer& startServer(bool loopWaits = false)
    {
        server.emplace(name, KWindowCommunicatorServer::Options{.host = hostWindow.get(),
                                                                .receiver = receiver.get(),
                                                                .receiverMethod = "setText",
                                                                .needWaitingEventLoop = loopWaits,
                                                                .follow = true,
                                                                .windowModal = true});
        return *server->window;
    }

    void startClient(bool follow = true)
    {
        dialog.show();
        client.emplace(name, &dialog, follow, [] { return "chosen"; });
        ASSERT_TRUE(waitUntil([] { return host().log.contains("CONN_INIT"); }));
    }

    KModWidget* placeholder() const { return hostWindow->findChild<KModWidget*>(); }

    bool allEnd()
    {
        const bool ended =
            waitUntil([this] { return server->isFinished() && (!client || client->isFinished()); });
        drainEvents(); // the receiver's call may still be queued
        return ended;
    }

    const QString name = host().path("modal");
    std::unique_ptr<QWidget> hostWindow = std::make_unique<QWidget>();
    std::unique_ptr<QLabel> receiver = std::make_unique<QLabel>("not called");
    QDialog dialog;
    std::optional<ServerEnds> server;
    std::optional<ClientEnds> client;
};

} // namespace

TEST_F(ModalWindowEnds, ServerEndsWithItsLastClientWindow)
{
    const char* init = "msgType=1000&wid=5";
    const std::pair<QStringList, const char*> cases[] = {
        {{init, init, "msgType=19&result=first&wid=5", "msgType=19&result=last&wid=5"}, "last"},
        {{init, "msgType=19&result=stranger&wid=6", "msgType=16&result=unread&wid=5"}, ""},
        {{"result=untyped", "msgType=17", "msgType=x", "", "msgType=19&result=early"}, "early"},
    };
    for (const auto& [texts, result] : cases) {
        KWindowCommunicatorServer& end = startServer();
        end.ensureModalWidget();
        for (const QString& text : texts) {
            ASSERT_TRUE(placeholder()->isVisible()) << qPrintable(text);
            end.handleMsg(text);
        }
        end.handleMsg("msgType=19&result=late");

        ASSERT_TRUE(allEnd());
        EXPECT_EQ(receiver->text(), result);
        EXPECT_EQ(placeholder(), nullptr);
    }
}

TEST_F(ModalWindowEnds, ResultForAReceiverThatIsGoneIsDropped)
{
    startServer();
    startClient();
    receiver.reset();
    dialog.accept();
    EXPECT_TRUE(allEnd());
}

TEST_F(ModalWindowEnds, LoopDoesNotWaitWhenTheHostWidgetIsGone)
{
    KWindowCommunicatorServer& end = startServer(true);
    hostWindow.reset();
    end.ensureModalWidget();

    server->loop->wait(never);
    EXPECT_FALSE(server->loop->isTimedOut());
    EXPECT_TRUE(allEnd());
}

TEST_F(ModalWindowEnds, LoopGivesUpWhenNoClientComes)
{
    startServer(true).ensureModalWidget();
    server->loop->wait(10ms);

    EXPECT_TRUE(server->loop->isTimedOut());
    EXPECT_TRUE(allEnd());
    EXPECT_EQ(placeholder(), nullptr);
}

TEST_F(ModalWindowEnds, LoopKeepsWaitingForAConnectedClient)
{
    startServer(true);
    startClient();
    QTimer user;
    user.callOnTimeout([this] {
        if (dialog.isVisible() && host().log.count("onCheckTimeout server connected") >= 2)
            dialog.accept();
    });
    user.start(5ms);
    server->loop->wait(5ms);

    EXPECT_EQ(server->loop->result(), "chosen");
    EXPECT_FALSE(server->loop->isTimedOut());
    EXPECT_TRUE(allEnd());
    EXPECT_EQ(receiver->text(), "not called");
}

TEST_F(ModalWindowEnds, ActivationReachesOnlyAConnectedClientAndClosesOneThatDoesNotFollow)
{
    KWindowCommunicatorServer& end = startServer();
    int sent = 0;
    QObject::connect(&end, &KWindowCommunicatorServer::sendMsgMap, [&] { ++sent; });
    end.ensureModalWidget();
    emit placeholder()->modWidgetActive();
    drainEvents();
    EXPECT_EQ(sent, 0);

    startClient(false);
    dialog.setResult(QDialog::Accepted);
    emit placeholder()->modWidgetActive();
    ASSERT_TRUE(allEnd());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(receiver->text(), "chosen");
}

TEST_F(ModalWindowEnds, EscapeFreesTheHostWindowAndTheResultStillArrives)
{
    hostWindow->setProperty("showModelAfterClientConnect", true);
    startServer();
    startClient();
    ASSERT_NE(placeholder(), nullptr);
    ASSERT_EQ(QApplication::activeModalWidget(), placeholder());

    QApplication::postEvent(placeholder(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
    ASSERT_TRUE(waitUntil([this] { return !placeholder(); }));
    dialog.accept();
    ASSERT_TRUE(allEnd());
    EXPECT_EQ(receiver->text(), "chosen");
}

TEST_F(ModalWindowEnds, DialogStaysOpenWhenItsSocketEndGivesUp)
{
    startServer();
    startClient();
    client->window->onTimeoutExitClient();
    client->window->handleMsg("msgType=19");
    EXPECT_TRUE(waitUntil([this] { return !client->window; }));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ModalWindowEnds, RestackingIsLoggedByASwitchThatIsReadOnce)
{
    KWindowCommunicatorServer& end = startServer();
    end.ensureModalWidget();
    for (const char* value : {"true", "false"}) {
        zvort::KUlvexCloudSettings(QSettings::UserScope).setValue("modalWindowLog", value);
        end.handleMsg("msgType=24&wid=5");
    }
    EXPECT_EQ(host().log.count(QString("activeWidget %1 follow 5").arg(placeholder()->winId())), 2);
}

TEST(ModalClientWindow, ClosesAPlainWidgetAndLeavesADeletedOneAlone)
{
    for (const bool deleted : {false, true}) {
        host().log.lines.clear();
        auto widget = std::make_unique<QWidget>();
        widget->show();
        const QPointer end = new KWindowCommunicatorClient(true);
        end->setDialog(widget.get(), widget->winId());
        if (deleted)
            widget.reset();

        end->handleMsg("msgType=19");
        EXPECT_EQ(host().log.contains("Client::closeClientWidge"), !deleted);
        EXPECT_TRUE(deleted || !widget->isVisible());
        EXPECT_TRUE(waitUntil([&] { return !end; }));
    }
}
