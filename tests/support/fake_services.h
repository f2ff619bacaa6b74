#pragma once

#include "sdk/app/account_sdk.h"
#include "sdk/app/domain_registry.h"
#include "sdk/app/logger.h"
#include "sdk/app/plugin_manager.h"
#include "sdk/app/push_messages.h"
#include "sdk/app/telemetry.h"
#include "sdk/app/thread_timing.h"
#include "sdk/app/translators.h"
#include "sdk/app/uri_opener.h"
#include "tests/support/recorder.h"

// The host's small services: each answers from public members and records what it is asked to do.
namespace Testing {

struct FakeAccountSdk : zvoacctoutsdk::KAccountSdkProxy
{
    std::optional<zvoacctoutsdk::KAccount> getAccount(const QString&) const override
    {
        return account;
    }

    std::optional<zvoacctoutsdk::KAccount> account;
};

struct FakeDomains : KDomainMgr
{
    QString getDomainUrl(const QString& key) const override { return urls.value(key); }

    QMap<QString, QString> urls;
};

struct FakeEntries : KEntryControl
{
    bool isEntryNeedHide(const QString& entry) const override { return hidden.contains(entry); }

    QStringList hidden;
};

/// Set RELVANE_TEST_LOG to see the lines as they are written.
struct FakeLog : KLogSink
{
    struct Line
    {
        Level level;
        QString module;
        QString text;
    };

    void write(Level level, const QString& module, const QString& line) override
    {
        lines.add({level, module, line});
        if (qEnvironmentVariableIsSet("RELVANE_TEST_LOG"))
            qInfo("%s", qPrintable(line));
    }

    int count(const QString& part) const
    {
        return lines.where([&](const Line& line) { return line.text.contains(part); }).size();
    }

    bool contains(const QString& part) const { return count(part) > 0; }

    Recorder<Line> lines;
};

struct FakePlugins : KPluginManager
{
    QString getPluginPath(const QString& name, bool) const override { return paths.value(name); }

    QMap<QString, QString> paths;
};

struct FakePushMessages final : KPushMsgManager
{
    void pushMsg(const KPushMsg& msg) override { messages.add(msg); }

    Recorder<KPushMsg> messages;
};

struct FakeTiming : KThreadTiming
{
    bool isThreadTimingFinished() const override { return finished; }

    bool finished = true;
};

struct FakeTranslators : KAppTranslators
{
    void installPluginTranslation(const QString& plugin, const QStringList&, const void*) override
    {
        installed.append(plugin);
    }

    void uninstallPluginTranslation(const QString& plugin, const void*) override
    {
        installed.removeOne(plugin);
    }

    QStringList installed;
};

struct FakeUriOpener : KUriOpener
{
    bool open(const QString& uri) override
    {
        opened.add(uri);
        return true;
    }

    Recorder<QString> opened;
};

struct FakeUsage : KDcInfoC
{
    void postGeneralEvent(const QString& event, const Fields& fields, int, int, int) override
    {
        events.add({event, fields});
    }

    /// The fields of each event of that name, oldest first.
    QList<Fields> of(const QString& event) const
    {
        QList<Fields> found;
        for (const auto& [name, fields] : events.all()) {
            if (name == event)
                found.append(fields);
        }
        return found;
    }

    Recorder<std::pair<QString, Fields>> events;
};

} // namespace Testing
