#pragma once

#include "host/bus/transfer/partial_file.h"
#include "host/bus/transfer/source_file.h"
#include "records/task_requests.h"

#include <QFileInfo>

namespace Bus {

/// A file as one device describes it to another.
struct FileOffer : JsonRecord<FileOffer>
{
    /// The same on every channel and for every attempt; the module knows it as the owner id too.
    QString id;
    QString name;
    qint64 size = 0;
    /// Shared with the message that announces the file, so that a device which has it by near
    /// field does not list it again.
    quint64 clientId = 0;
    QString senderId;
    QString recipientId;
    QString action;
    QString content; ///< The message body that travels with the file.

    static void describe(auto& fields, auto& self)
    {
        fields.required("id", self.id);
        fields.required("name", self.name);
        fields.required("size", self.size);
        fields.required("clientId", self.clientId);
        fields.required("senderId", self.senderId);
        fields.required("recipientId", self.recipientId);
        fields.required("action", self.action);
        fields.required("content", self.content);
    }
};

enum class TaskKind : qint32 { Send, Receive, Download };

/// What it takes to run a task again.
struct TaskRecord : JsonRecord<TaskRecord>
{
    TaskKind kind = TaskKind::Send;
    qint64 taskId = 0;
    qint64 savedAt = 0; ///< In seconds since the epoch.
    FileOffer file;
    QString path; ///< The local file: what is sent, or where it is meant to go.

    // For a send
    QString msgId;
    qint32 channels = 0; ///< The request's operation types.
    qint64 modified = 0; ///< Of the file's stamp.
    qint64 changed = 0;  ///< Of the file's stamp; 0 in a record written before it was kept.
    QString cloudDir;
    bool recallable = false; ///< A receiver may ask for the rest of the file.

    // For a receive
    bool stored = false;

    bool uses(qint32 operationTypes) const { return channels & operationTypes; }
    FileStamp stamp() const { return {file.size, modified, changed}; }
    /// A send goes on only with the file that it began with; one that has changed goes anew.
    bool hasItsSource() const { return stamp().fits(FileStamp::of(path)); }
    /// Where the bytes of a receive or a download lie until they are complete.
    QString partialPath() const { return PartialFile::pathIn(QFileInfo(path).path(), file.id); }

    static void describe(auto& fields, auto& self)
    {
        fields.required("kind", self.kind);
        fields.required("taskId", self.taskId);
        fields.required("savedAt", self.savedAt);
        fields.required("file", self.file);
        fields.required("path", self.path);
        fields.optional("msgId", self.msgId);
        fields.optional("channels", self.channels);
        fields.optional("modified", self.modified);
        fields.optional("changed", self.changed);
        fields.optional("cloudDir", self.cloudDir);
        fields.optional("recallable", self.recallable);
        fields.optional("stored", self.stored);
    }
};

} // namespace Bus
