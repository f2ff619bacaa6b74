#pragma once

#include "host/bus/transfer/outcome.h"
#include "host/bus/transfer/request_window.h"
#include "records/json_record.h"

#include <QSet>

namespace Bus {

class Connection;
class PartialFile;
class SourceFile;

/// What the server knows of a whole file.
struct Manifest : JsonRecord<Manifest>
{
    QString name; ///< As the uploading device gave it: not fit for a path.
    qint64 size = 0;
    QString checksum;

    static void describe(auto& fields, auto& self)
    {
        fields.required("name", self.name);
        fields.required("size", self.size);
        fields.required("checksum", self.checksum);
    }
};

/// One of the user's two streams of files, reached over a connection of its own.
///
/// A file is a message for each chunk, on the subject "FILE.NUMBER", and last of all one on
/// "FILE.manifest", without which it does not count as stored. A subject holds one message, so
/// sending a chunk again does no harm.
///
/// It belongs to one worker thread. Its calls block, and throw what attempt() catches.
class FileStore
{
public:
    enum class Kind { TempSpace, Cloud };

    static constexpr int chunkSize = 512 * 1024;

    /// Creates the stream unless it exists.
    FileStore(const Connection& connection, Kind kind);
    ~FileStore();

    /// Goes on after the chunks that the server already has.
    void upload(const QString& fileId, const QString& name, SourceFile& file,
                const StopSignal& stop, const Progress& progress);

    Manifest manifest(const QString& fileId, const StopSignal& stop);
    /// Completes the partial file and verifies it.
    void download(
        const QString& fileId, const Manifest& manifest, PartialFile& file, const StopSignal& stop,
        const Progress& progress = [](qint64) {});

    /// Removes what an upload that will never finish has left.
    void removeIfIncomplete(const QString& fileId);
    void clear();

private:
    QByteArray subjectOf(const QString& fileId, const QByteArray& part) const;
    QSet<QByteArray> storedSubjects(const QString& fileId) const;
    /// Fetches the next chunk, and those that follow it in the stream as they do in the file: all
    /// of them, unless an upload was broken off oddly. Told where to look, the server reads twice
    /// as fast.
    void downloadRun(const QString& fileId, PartialFile& file, const StopSignal& stop,
                     const Progress& progress);
    void askFor(const QByteArray& subject, qint64 lowestSequence = 0);
    void takeAcknowledgement(const StopSignal& stop);
    void purge(const QByteArray& subjects);

    const QByteArray m_stream;
    const QByteArray m_prefix;
    const std::unique_ptr<Nats::Session> m_session;
    RequestWindow m_window;
};

} // namespace Bus
