#pragma once

#include <QObject>

/// Names the component that keeps a host window modal to a dialog of another process; it has no
/// behaviour of its own.
///
/// The host's process has the server ends, the dialog's process the client ends. On either side a
/// window end lives on the GUI thread and a socket end on a KModQThread. Whoever creates them
/// connects each signal to the slot that its comment names, and then calls the socket end's start()
/// on that end's thread. All four ends delete themselves when they are done.
class KWindowModal : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
};
