/*
 * Stores files in a JetStream stream as numbered chunks plus a manifest, and reads them back.
 * Uploads and downloads both send requests through one window, which keeps several under way, and
 * take the replies one at a time. An upload sends the manifest after all chunks are acknowledged;
 * a download needs the manifest first, for the size and the checksum. Either can go on from where
 * an earlier attempt stopped.
 */
#include "host/bus/transfer/file_store.h"

#include "host/bus/connection.h"
#include "host/bus/nats/session.h"
#include "host/bus/transfer/file_names.h"
#include "host/bus/transfer/partial_file.h"
#include "host/bus/transfer/source_file.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Bus {

namespace {

constexpr std::chrono::days tempSpaceAgeLimit(7);
constexpr char manifestPart[] = "manifest";

QByteArray leafOf(FileStore::Kind kind)
{
    return kind == FileStore::Kind::TempSpace ? "temp" : "cloud";
}

QByteArray chunkAt(qint64 offset)
{
    // Chunks are numbered from 0 by whole division: offset 1048576 / 524288 gives "2".
    return QByteArray::number(offset / FileStore::chunkSize);
}

bool isMissing(const Nats::Message& reply)
{
    return Nats::header(reply.get(), "Status") == "404";
}

/// The data of a stored message; valid as long as the reply.
QByteArray contentOf(const Nats::Message& reply)
{
    if (isMissing(reply))
        throw Interruption(Outcome::Expired, "the server does not have the file");
    if (const QByteArray status = Nats::header(reply.get(), "Status"); !status.isEmpty())
        throw Interruption(Outcome::Failed, "the server refused with status " + status);
    // The bytes are not copied, so the reply must be kept until the caller is done with them.
    return QByteArray::fromRawData(natsMsg_GetData(reply.get()),
                                   natsMsg_GetDataLength(reply.get()));
}

void appendChunk(PartialFile& file, const QByteArray& chunk)
{
    // The file may already hold the start of this chunk. At offset 600000 of 1000000 bytes, 75712
    // bytes of chunk 1 are known; the chunk must be 400000 + 75712 = 475712 bytes long, and its
    // last 400000 are appended.
    const int known = int(file.offset() % FileStore::chunkSize);
    if (chunk.size() != std::min<qint64>(FileStore::chunkSize, file.size() - file.offset() + known))
        throw Interruption(Outcome::Failed, "a chunk of the file is damaged");
    file.append(chunk.mid(known));
}

// These codes become Outcome::StoreFull in takeAcknowledgement; the rest count as plain failure.
bool meansFull(int errorCode)
{
    return errorCode == JSAccountResourcesExceededErr || errorCode == JSInsufficientResourcesErr
           || errorCode == JSStorageResourcesExceededErr || errorCode == JSStreamStoreFailedErr;
}

} // namespace

// The window is built on the session, so m_session must stay declared before m_window: it is then
// created first and destroyed last.
FileStore::FileStore(const Connection& connection, Kind kind)
    : m_stream(connection.storeName(leafOf(kind)))
    , m_prefix(connection.subject(leafOf(kind)) + '.')
    , m_session(connection.openSession())
    , m_window(*m_session)
{
    // The configuration holds bare pointers into this array, which must live until ensureStream
    // returns.
    const QByteArray everything = m_prefix + '>';
    const char* subjects[] = {everything.constData()};

    jsStreamConfig config;
    jsStreamConfig_Init(&config);
    config.Name = m_stream.constData();
    config.Subjects = subjects;
    config.SubjectsLen = 1;
    // A new message on a subject replaces the old one, which is what lets a chunk be sent twice.
    config.MaxMsgsPerSubject = 1;
    config.AllowDirect = true;
    // Should the server's owner limit the stream's size, older files must not make way.
    config.Discard = js_DiscardNew;
    // Files in the temporary space go after 7 days; the cloud stream gets no age limit here.
    if (kind == Kind::TempSpace)
        config.MaxAge = std::chrono::nanoseconds(tempSpaceAgeLimit).count();
    m_session->ensureStream(config);
}

FileStore::~FileStore() = default;

void FileStore::upload(const QString& fileId, const QString& name, SourceFile& file,
                       const StopSignal& stop, const Progress& progress)
{
    const QSet<QByteArray> stored = storedSubjects(fileId);
    qint64 done = 0;
    // Only the unbroken run of chunks from the start counts. With chunks 0, 1 and 3 stored, the
    // upload goes on at chunk 2, offset 1048576, and sends chunk 3 again.
    while (done < file.size() && stored.contains(subjectOf(fileId, chunkAt(done))))
        done = std::min(done + chunkSize, file.size());
    file.skipTo(done, stop);
    progress(done);

    while (done < file.size()) {
        stop.throwIfRaised();
        // The window is filled first, then one acknowledgement is taken, which makes room for the
        // next chunk. Reading thus runs ahead of done, which counts acknowledged chunks.
        while (!file.atEnd() && !m_window.isFull()) {
            const QByteArray subject = subjectOf(fileId, chunkAt(file.offset()));
            m_window.ask(subject, file.read(chunkSize));
        }
        takeAcknowledgement(stop);
        done = std::min(done + chunkSize, file.size());
        progress(done);
    }

    // By now every chunk is acknowledged, so a manifest never stands for a file with chunks
    // missing. An empty file skips both loops and consists of its manifest alone.
    const Manifest manifest{.name = name, .size = file.size(), .checksum = file.finish(stop)};
    m_window.ask(subjectOf(fileId, manifestPart), manifest.toQString().toUtf8());
    takeAcknowledgement(stop);
}

Manifest FileStore::manifest(const QString& fileId, const StopSignal& stop)
{
    askFor(subjectOf(fileId, manifestPart));
    Manifest manifest;
    // The content points into the reply, a temporary that lives to the end of this condition;
    // toStdString copies it in time.
    if (!manifest.load(contentOf(m_window.takeReply(stop)).toStdString()) || manifest.size < 0)
        throw Interruption(Outcome::Failed, "the file's manifest is damaged");
    return manifest;
}

void FileStore::download(const QString& fileId, const Manifest& manifest, PartialFile& file,
                         const StopSignal& stop, const Progress& progress)
{
    file.resume(stop);
    // A run may end early where the chunks do not follow one another in the stream; the next run
    // starts from the new offset.
    while (!file.isComplete())
        downloadRun(fileId, file, stop, progress);
    file.verify(manifest.checksum);
}

void FileStore::downloadRun(const QString& fileId, PartialFile& file, const StopSignal& stop,
                            const Progress& progress)
{
    // What came by near field may end in the middle of a chunk.
    qint64 next = file.offset() - file.offset() % chunkSize;
    // The first chunk is asked for without a sequence number, as its place in the stream is not
    // known yet. If it is missing, contentOf throws, so download cannot repeat a run that brings
    // nothing.
    askFor(subjectOf(fileId, chunkAt(next)));
    next += chunkSize;
    progress(file.offset());
    Nats::Message reply = m_window.takeReply(stop);

    do {
        appendChunk(file, contentOf(reply));
        progress(file.offset());
        if (file.isComplete())
            return;
        stop.throwIfRaised();
        const qint64 sequence = Nats::header(reply.get(), "Nats-Sequence").toLongLong();
        // Chunks sent in order have rising sequence numbers, so the place of a later one can be
        // estimated. If chunk 4 came with sequence 100 and chunk 7 is next to ask for, two chunks
        // lie between, and the search starts at 100 + 2 + 1 = 103.
        for (; next < file.size() && !m_window.isFull(); next += chunkSize) {
            const qint64 chunksBetween = (next - file.offset()) / chunkSize;
            askFor(subjectOf(fileId, chunkAt(next)), sequence + chunksBetween + 1);
        }
        reply = m_window.takeReply(stop);
    } while (!isMissing(reply));
    // A later chunk was not found at or after its expected place; it may be stored earlier in the
    // stream. The replies still due are dropped, lest the next run take them for its own.
    m_window.drain(stop);
}

void FileStore::removeIfIncomplete(const QString& fileId)
{
    // Chunks that are still on their way would outlive the purge.
    m_window.drain({});
    // A file with a manifest is whole and stays; otherwise all its chunks go.
    if (!storedSubjects(fileId).contains(subjectOf(fileId, manifestPart)))
        purge(subjectOf(fileId, "*"));
}

void FileStore::clear()
{
    purge(m_prefix + '>');
}

QByteArray FileStore::subjectOf(const QString& fileId, const QByteArray& part) const
{
    // The id becomes part of a subject, where a dot or a wildcard would reach other messages.
    // Every subject of a single file is built here, so this check covers them all.
    if (!isFileId(fileId))
        throw Interruption(Outcome::Expired, "no file has such an id");
    return m_prefix + fileId.toLatin1() + '.' + part;
}

QSet<QByteArray> FileStore::storedSubjects(const QString& fileId) const
{
    const QByteArray filter = subjectOf(fileId, "*");
    jsOptions options;
    jsOptions_Init(&options);
    options.Stream.Info.SubjectsFilter = filter.constData();
    Nats::StreamInfo info;
    Nats::check(js_GetStreamInfo(Nats::out(info), m_session->jetStream(), m_stream.constData(),
                                 &options, nullptr),
                "listing a file's chunks");

    QSet<QByteArray> subjects;
    // The list is null when no subject matches, which gives an empty set.
    for (int i = 0; info->State.Subjects && i < info->State.Subjects->Count; ++i)
        subjects.insert(info->State.Subjects->List[i].Subject);
    return subjects;
}

void FileStore::askFor(const QByteArray& subject, qint64 lowestSequence)
{
    // libnats can ask this only one message at a time, waiting for each.
    const QJsonObject query = lowestSequence > 0 ? QJsonObject{{"next_by_subj", QString(subject)},
                                                               {"seq", lowestSequence}}
                                                 : QJsonObject{{"last_by_subj", QString(subject)}};
    m_window.ask("$JS.API.DIRECT.GET." + m_stream,
                 QJsonDocument(query).toJson(QJsonDocument::Compact));
}

void FileStore::takeAcknowledgement(const StopSignal& stop)
{
    const auto reply = QJsonDocument::fromJson(Nats::payload(m_window.takeReply(stop).get()));
    const QJsonValue error = reply["error"];
    // An acknowledgement counts when it has no error and a positive sequence. A reply that is not
    // JSON fails this too and, having no error code, ends as Failed.
    if (error.isUndefined() && reply["seq"].toDouble() > 0)
        return;
    throw Interruption(meansFull(error["err_code"].toInt()) ? Outcome::StoreFull : Outcome::Failed,
                       "the server refused a chunk: " + error["description"].toString());
}

void FileStore::purge(const QByteArray& subjects)
{
    jsOptions options;
    jsOptions_Init(&options);
    options.Stream.Purge.Subject = subjects.constData();
    Nats::check(js_PurgeStream(m_session->jetStream(), m_stream.constData(), &options, nullptr),
                "removing files");
}

} // namespace Bus
