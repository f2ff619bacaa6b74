// modal_dialog SERVER_NAME follow|close
//
// The second process of the tests. Shows a dialog with one text field, prints the dialog's window
// handle, and ends with its two ends. Return closes the dialog; the result is the field's text.

#include "tests/modal/wiring.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

#include <iostream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList arguments = QApplication::arguments();

    QDialog dialog;
    dialog.setGeometry(400, 300, 400, 300);
    QLineEdit field(&dialog);
    QObject::connect(&field, &QLineEdit::returnPressed, &dialog, &QDialog::accept);
    dialog.show();
    std::cout << dialog.winId() << std::endl;

    const Testing::ClientEnds ends(arguments.value(1), &dialog, arguments.value(2) == "follow",
                                   [&] { return field.text(); });
    QTimer poll;
    poll.callOnTimeout([&] {
        if (ends.isFinished())
            QApplication::exit(dialog.isVisible() ? EXIT_FAILURE : EXIT_SUCCESS);
    });
    poll.start(10);
    return QApplication::exec();
}
