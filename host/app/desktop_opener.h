#pragma once

#include <QObject>

class QUrl;

namespace Host {

/// Opens files and links with the desktop's program for them, in place of Qt's own way, which
/// forks the host. A fork of a process with as many threads as this one can stand still in the
/// child before the program runs, as it does under the address sanitizer; nothing is forked here.
/// There is one, on the GUI thread; `open` may be called from any thread.
class DesktopOpener : public QObject
{
    Q_OBJECT

public:
    DesktopOpener();
    ~DesktopOpener() override;
    Q_DISABLE_COPY_MOVE(DesktopOpener)

public slots:
    /// Returns once the program has been started in a session of its own.
    void open(const QUrl& url) const;
};

} // namespace Host
