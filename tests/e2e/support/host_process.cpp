#include "tests/e2e/support/host_process.h"

#include "tests/support/testing.h"

#include <QDir>
#include <QRegularExpression>

#include <csignal>
#include <sys/prctl.h>

using namespace std::chrono_literals;

namespace Testing {

namespace {

/// A loopback address that no other host on this machine has. The web engine cannot pick a free
/// port itself, and one that is picked for it may be taken by the time it listens.
QString uniqueDebugAddress()
{
    // Raised before use, so the first host of a test process gets 9201 and the next one 9202.
    static int port = 9200;
    const qint64 pid = QCoreApplication::applicationPid();
    // The process id is spread over three octets: 70000 gives 127.2.17.112. Adding 1 keeps the
    // second octet from being 0, and so clear of 127.0.0.1.
    return QString::asprintf("127.%lld.%lld.%lld:%d", 1 + (pid >> 16), (pid >> 8) & 0xff,
                             pid & 0xff, ++port);
}

int exitCodeOf(const QProcess& process)
{
    // A process that outlasts the minute also yields -1 and goes on running, so a caller that has
    // to tell this from a crash asks for the state as well.
    const bool ended = waitUntil([&] { return process.state() == QProcess::NotRunning; }, 60s);
    return ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString lastLines(const QString& path, int count)
{
    const QStringList lines = QString::fromUtf8(readFile(path)).split('\n');
    // A text with fewer lines than asked for is returned whole, since the start never goes below
    // 0.
    return lines.mid(std::max<qsizetype>(0, lines.size() - count)).join('\n');
}

/// Where each thread of a process that does not end stands, as far as the kernel tells.
QString threadsOf(qint64 processId)
{
    QString states;
    const QDir tasks(QString("/proc/%1/task").arg(processId));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto read = [&](const char* leaf) {
            return QString::fromUtf8(readFile(tasks.filePath(task + '/' + leaf))).trimmed();
        };
        // Leaves only the function names: "[<0>] do_wait+0x5f/0x120" becomes "do_wait".
        const QString stack = read("stack").replace(QRegularExpression(R"(\[<\w+>\] |\+\S+)"), "");
        states +=
            QString("%1 %2 in %3: %4\n")
                .arg(task, read("comm"), read("wchan"), stack.split('\n').mid(0, 6).join(" < "));
    }
    return states;
}

} // namespace

void HostProcess::ChildProcess::setupChildProcess()
{
    // Runs in the child between fork and exec, and the setting outlives the exec. The kernel then
    // kills the host even if the test itself dies without running a destructor.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

HostProcess::HostProcess(const Bus::ServerAddress& server, const QString& name,
                         const QStringList& options)
    : m_home(host().path(name))
    , m_debugAddress(uniqueDebugAddress())
    , m_token(server.token)
    , m_options(QStringList{"--home", m_home, "--device-name", name, "--server", server.url}
                + options)
{
    // The script writes its first argument to a log beside itself, which opened() reads. It has to
    // be executable, or the search through PATH would pass it over.
    QFile opener(writeFile(path("desktop/xdg-open"), "#!/bin/sh\necho \"$1\" >> \"$0.log\"\n"));
    opener.setPermissions(opener.permissions() | QFile::ExeOwner);
}

HostProcess::~HostProcess()
{
    // A host that a test has already quit or killed is not asked for its exit code again.
    if (isRunning()) {
        const int exitCode = quit();
        if (isRunning())
            std::cerr << qPrintable(m_home) << " did not end; its threads:\n"
                      << qPrintable(threadsOf(processId()));
        EXPECT_EQ(exitCode, 0);
    }
    // Comes after the quit, because a sanitizer may report only while the process ends.
    EXPECT_FALSE(output().contains("Sanitizer") || output().contains("runtime error:"));
    if (testing::Test::HasFailure()) {
        std::cerr << qPrintable(m_home) << " printed:\n" << qPrintable(output());
        std::cerr << qPrintable(m_home) << " logged last:\n"
                  << qPrintable(lastLines(path("logs/relvane.log"), 40)) << '\n';
    }
    QDir(m_home).removeRecursively();
}

void HostProcess::start(const QStringList& arguments)
{
    prepare(m_process, arguments);
    m_process.start();
    ASSERT_TRUE(m_process.waitForStarted());
}

int HostProcess::startAgain(const QStringList& arguments) const
{
    // Shares the home, options and output file with the first process. If it does not end in time,
    // the result is -1 and its destructor kills it.
    ChildProcess second;
    prepare(second, arguments);
    second.start();
    return exitCodeOf(second);
}

int HostProcess::quit()
{
    m_process.terminate();
    return exitCodeOf(m_process);
}

void HostProcess::kill()
{
    // Waits for the end, so that isRunning() turns false and the destructor does not count the
    // kill as an unclean exit.
    m_process.kill();
    m_process.waitForFinished();
}

QStringList HostProcess::opened() const
{
    return QString::fromUtf8(readFile(path("desktop/xdg-open.log")))
        .split('\n', Qt::SkipEmptyParts);
}

int HostProcess::storedInCloud(const QString& msgId) const
{
    // Without an id, any numeric one counts; a given one is escaped to match literally.
    const QString id = msgId.isEmpty() ? "\\d+" : QRegularExpression::escape(msgId);
    const QRegularExpression line(QString("send online msg result msgId:%1 success:1\\b").arg(id));
    int count = 0;
    for (auto match = line.globalMatch(readFile(path("logs/relvane.log"))); match.hasNext();
         match.next())
        ++count;
    return count;
}

QList<qint64> HostProcess::renderProcesses() const
{
    // The web engine starts them from a process of its own, under the host.
    QHash<qint64, qint64> parents;
    const QDir processes("/proc");
    for (const QString& entry : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The name in parentheses may hold spaces; the parent's id is the second field after it.
        const QByteArray stat = readFile(processes.filePath(entry + "/stat"));
        // Of "4321 (my prog) S 4300 1" this leaves "S 4300 1", so field 1 is the parent, 4300. The
        // last parenthesis is sought because the name may hold one too.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        // Entries that are not processes, such as "self", convert to 0 and drop out, as does a
        // file too short to name a parent.
        if (const qint64 id = entry.toLongLong(); id > 0 && fields.size() > 1)
            parents.insert(id, fields[1].toLongLong());
    }
    const auto descends = [&](qint64 id) {
        // An id that is not in the table has the parent 0, which ends the climb just as process 1
        // does.
        for (qint64 parent = parents.value(id); parent > 1; parent = parents.value(parent)) {
            if (parent == processId())
                return true;
        }
        return false;
    };

    QList<qint64> renderers;
    for (auto process = parents.cbegin(); process != parents.cend(); ++process) {
        const QByteArray commandLine =
            readFile(processes.filePath(QString("%1/cmdline").arg(process.key())));
        if (commandLine.contains("--type=renderer") && descends(process.key()))
            renderers.append(process.key());
    }
    return renderers;
}

void HostProcess::prepare(QProcess& process, const QStringList& arguments) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Stands first, so that the script from the constructor is found before the system's own
    // xdg-open.
    environment.insert("PATH", path("desktop") + ':' + environment.value("PATH"));
    environment.insert("QTWEBENGINE_REMOTE_DEBUGGING", m_debugAddress);
    environment.insert("RELVANE_TOKEN", m_token);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Appending keeps the output of earlier starts, and the merged channels bring in the
    // sanitizers' reports from standard error.
    process.setStandardOutputFile(path("output"), QIODevice::Append);
    process.setProgram(builtPath("bin/relvane-host"));
    process.setArguments(m_options + arguments);
}

QString HostProcess::output() const
{
    return readFile(path("output"));
}

} // namespace Testing
