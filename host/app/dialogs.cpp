/*
 * Words the host's messages and shows them all through showMessage, which hands the work to the
 * GUI thread and does not wait for the user. The other functions only choose the text: from the
 * options, the kind of limit or the path of the log.
 */
#include "host/app/dialogs.h"

#include "host/app/home.h"
#include "host/app/options.h"
#include "sdk/runtime/json_helper.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

namespace Host::Dialogs {

namespace {

QString joinLocalServer(const QString& command)
{
    return QString("Yours meet at a server that only this machine can reach. To add one here:\n\n"
                   "%1 --home DIR --device-name NAME\n\n"
                   "For another machine you need a server of your own, as the README describes. "
                   "Set RELVANE_TOKEN to its token, and start every device with:\n\n"
                   "%1 --server tls://HOST:PORT")
        .arg(command);
}

QString joinNamedServer(const QString& command, const QString& server)
{
    // Both values are filled in by one call, so a "%2" inside the command is left as it is and not
    // replaced by the server.
    return QString("On the other device, set RELVANE_TOKEN to your server's token and run:\n\n"
                   "%1 --server %2\n\n"
                   "For a second device on this machine, add --home DIR.")
        .arg(command, server);
}

} // namespace

void showMessage(const QString& title, const QString& text, const QString& details)
{
    QMetaObject::invokeMethod(qApp, [=] {
        // The strings are captured by value, since the caller may have returned. The box is not
        // modal and deletes itself when closed, so several can be open at once.
        auto* box = new QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Close);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        // Has to come before the loop: the box creates the label for this text here, and the loop
        // would otherwise miss it.
        box->setInformativeText(details);
        // File names come from other devices, and must not be taken for markup.
        for (QLabel* label : box->findChildren<QLabel*>()) {
            label->setTextFormat(Qt::PlainText);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
        // The box has no parent, so one that is still open when the application quits is deleted
        // through this connection.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, box, &QObject::deleteLater);
        box->show();
    });
}

void showAddDevice(const Options& options)
{
    // Only the user is carried over from this host's options; the rest stay at their defaults, and
    // the texts above tell the reader what to add.
    const QString command =
        shellCommand(QStringList("relvane-host") + Options{.user = options.user}.deviceArguments());
    showMessage("Add a device", "Devices of the same user on the same server find each other.",
                options.server.isEmpty() ? joinLocalServer(command)
                                         : joinNamedServer(command, options.server));
}

void showLimit(const QString& limitType, const QString& parameters)
{
    const QString path = JsonHelper::convertStringToQJson(parameters).value("FilePath").toString();
    const QString name = QFileInfo(path).fileName();
    // Any limit type other than this one is reported as a file that is too large. Only the file
    // name is shown, without its folder.
    if (limitType == "cloudfull_disk")
        showMessage("The cloud is full", QString("There is no room for %1.").arg(name),
                    "Clear the temporary space, or give the server more disk space.");
    else
        showMessage("The file is too large", QString("%1 is too large for the cloud.").arg(name),
                    "Turn off the cloud upload to send it straight to your devices.");
}

void showFeedback(const QString& logPath)
{
    showMessage("Feedback", "This installation has no feedback service, and sends nothing itself.",
                QString("To report a problem, tell whoever gave you Relvane. The log may help "
                        "them; read it first, as it can hold your messages:\n\n%1")
                    .arg(logPath));
}

} // namespace Host::Dialogs
