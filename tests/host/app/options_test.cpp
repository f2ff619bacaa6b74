/*
 * Checks how a command line becomes options and a launch request, how options turn back into a
 * shell command, and how a configuration file is read. Wrong input has to end in a StartError, and
 * for command lines its message must also contain the advice that helps the user. Files are
 * created in the test's own directory because parsing looks at whether they exist.
 */
#include "host/app/options.h"

#include "host/app/config_file.h"
#include "host/app/home.h"
#include "host/app/start_error.h"
#include "tests/support/testing.h"

#include <QProcess>

using namespace Host;
using namespace Testing;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

Options parse(const QStringList& arguments)
{
    // The program's name takes the first place, as in a real argument list.
    return Options::parse(QStringList("relvane-host") + arguments);
}

} // namespace

TEST(Options, RefusesWhatIsWrongWithALineThatSaysWhatToDo)
{
    const QString file = writeFile(host().path("a.txt"));
    // Each line is paired with a part of the advice it must produce. Some servers only look local:
    // "127.0.0.1.test" is a host name that begins like the loopback address, and the list with a
    // comma hides a remote server behind a local one.
    const std::pair<QStringList, const char*> cases[] = {
        {{"--colour"}, "--help lists"},
        {{"--home"}, "--help lists"},
        {{"--home="}, "needs a value"},
        {{"--transport", "post"}, "core or ipc"},
        {{"--user", ".."}, "--user takes"},
        {{"--user", "a/../b"}, "--user takes"},
        {{"--server", "nats://server.test:4222"}, "--server tls://server.test:4222"},
        {{"--server", "nats://127.0.0.1.test"}, "must use TLS"},
        {{"--server", "nats://127.0.0.1:1/,nats://server.test"}, "must look like"},
        {{"--server", "server.test:4222"}, "must look like"},
        {{"--server", "tls://secret@server.test"}, "RELVANE_TOKEN"},
        {{"missing.txt"}, "no file missing.txt"},
        {{"--share", file, file}, "one file"},
        {{"--share", host().path("")}, "one file"},
    };
    for (const auto& [arguments, advice] : cases) {
        EXPECT_THAT([&given = arguments] { parse(given); },
                    ThrowsMessage<StartError>(HasSubstr(advice)));
    }
    for (const char* server : {"tls://server.test:4222", "nats://localhost", "nats://[::1]:4222"})
        EXPECT_EQ(parse({"--server", server}).server, server);
}

TEST(Options, TurnsEachKindOfStartIntoItsRequest)
{
    using enum LaunchRequest::Kind;
    const QString file = writeFile(host().path("a.txt"));
    // Lets the relative "a.txt" below resolve to the absolute path in file, which is what the
    // requests must hold.
    QDir::setCurrent(host().path(""));
    const struct
    {
        QStringList arguments;
        LaunchRequest::Kind kind;
        QStringList files;
        QString source;
    } cases[] = {
        {{}, MainPanel, {}, "launcher"},
        {{"a.txt"}, MainPanel, {file}, "launcher"},
        {{"--share", "a.txt"}, SendPanel, {file}, "launcher"},
        {{"/drelbangong", "/relvane_shortcut", file}, MainPanel, {file}, "relvane_shortcut"},
        {{"/solvarin", "plugin://pageBrowser?Lw==", "/:showtofront"}, Feedback, {}, "launcher"},
    };
    for (const auto& [arguments, kind, files, source] : cases) {
        const LaunchRequest request = parse(arguments).request;
        EXPECT_EQ(request.kind, kind);
        EXPECT_EQ(request.files, files);
        EXPECT_EQ(request.source, source);
    }
}

TEST(Options, SurviveTheLaunchersShell)
{
    const Options options = parse({"--device-name", "Ann's $(false) \"PC\"\n", "--home", "/a b"});

    QProcess shell;
    // printf repeats its format for each argument, so every bar marks where the shell saw one end.
    // Faulty quoting would show up as extra bars, a missing quote or an expanded $(false).
    shell.start("sh", {"-c", "printf '%s|' " + shellCommand(options.deviceArguments())});
    ASSERT_TRUE(shell.waitForFinished());

    // Two arguments come back, each with its value attached by "=", and the line break at the end
    // of the name survives.
    EXPECT_EQ(shell.readAll(), "--home=/a b|--device-name=Ann's $(false) \"PC\"\n|");
}

TEST(ConfigFile, GivesItemsByIdAndRefusesOtherJson)
{
    const QString path = host().path("config.json");
    const ConfigFile config(writeFile(path, R"({"2047": {"relvane_nearfield_switch": false}})"));
    EXPECT_EQ(config.getData(2047)->childsData()[0]->valueMap()["relvane_nearfield_switch"], false);
    EXPECT_EQ(config.getData(1), nullptr);
    EXPECT_FALSE(config.allowsNearField());
    // With no file given there is nothing to forbid near field, so it is allowed.
    EXPECT_TRUE(ConfigFile({}).allowsNearField());

    // Covers a file that is not JSON at all, a top level that is not an object and an item that is
    // not one.
    for (const char* text : {"", "[]", R"({"2047": 1})", R"({"relvane_size_limit": {}})"})
        EXPECT_THROW(ConfigFile(writeFile(path, text)), StartError) << text;
    EXPECT_THROW(ConfigFile(host().path("missing")), StartError);
}
