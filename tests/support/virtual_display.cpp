/*
 * Starts an X server and then a window manager as child processes, and takes each as ready once it
 * writes a line to descriptor 3. The server's line is its display number, which must be in DISPLAY
 * before the window manager is forked and inherits it. They are stopped in reverse order.
 */
#include "tests/support/virtual_display.h"

#include <QByteArray>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Testing {

namespace {

struct Started
{
    pid_t pid;
    QByteArray line;
};

/// Starts a command that ends with this process, and waits for the line that it writes to
/// descriptor 3 when it is ready.
Started start(const char* command)
{
    int ready[2];
    if (pipe(ready) != 0)
        qFatal("No pipe for: %s", command);

    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(ready[1], 3);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl("/bin/sh", "sh", "-c", command, nullptr);
        _exit(EXIT_FAILURE);
    }

    // While this process held a write end, read() would not see the end of the pipe if the child
    // died without a line.
    close(ready[1]);
    QByteArray line;
    char byte = 0;
    while (read(ready[0], &byte, 1) == 1 && byte != '\n')
        line += byte;
    close(ready[0]);
    if (line.isEmpty())
        qFatal("Did not start: %s", command);
    return {pid, line};
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace

VirtualDisplay::VirtualDisplay()
{
    const Started server =
        start("exec Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp -noreset");
    m_server = server.pid;
    qputenv("DISPLAY", ":" + server.line);
    // The outer shell expands $$ to its own pid, which openbox keeps through exec, so the startup
    // command writes to openbox's descriptor 3.
    m_windowManager =
        start("exec openbox --sm-disable --startup \"sh -c 'echo up >/proc/$$/fd/3'\"").pid;
}

VirtualDisplay::~VirtualDisplay()
{
    stop(m_windowManager);
    stop(m_server);
}

} // namespace Testing
