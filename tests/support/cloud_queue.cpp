/*
 * Keeps the cloud's message queue in memory and presents it by pull replies, broadcasts and
 * notices. Content and time are derived from the sequence number, so a message looks the same
 * whichever way it arrives. pullOf() decodes requests both for answering them and for listing them
 * in pulls().
 */
#include "tests/support/cloud_queue.h"

#include "tests/support/broadcasts.h"

namespace Testing {

namespace {

auto pullOf(const BusRequest& request)
{
    const QJsonObject body = request.json();
    return std::tuple(body["range"][0].toInt(), body["range"][1].toInt(), body["limit"].toInt());
}

} // namespace

CloudQueue::CloudQueue(FakeBus& bus)
    : m_bus(bus)
    , m_firstMilliTime(QDateTime::currentDateTime().addSecs(-3600).toMSecsSinceEpoch())
{
    serve();
}

void CloudQueue::growTo(qint64 seq)
{
    // lastKey() needs a non-empty map, hence the separate start at 1. Existing entries stay as
    // they are, and a number at or below the last adds nothing.
    for (qint64 next = entries.isEmpty() ? 1 : entries.lastKey() + 1; next <= seq; ++next)
        entries.insert(next, {});
}

void CloudQueue::serve()
{
    m_bus.handle(Operations::PullRange,
                 [this](const BusRequest& request) { request.reply(replyTo(request)); });
}

QString CloudQueue::replyTo(const BusRequest& request) const
{
    const auto [min, max, limit] = pullOf(request);
    QJsonArray msgs;
    // Walks from the newest entry down, and only matches count towards the limit; a max of -1
    // means no upper bound. With entries 1 to 5, a pull of 1..-1/2 returns 5, then 4.
    for (auto entry = entries.end(); entry != entries.begin() && msgs.size() < limit;) {
        const qint64 seq = (--entry).key();
        if (seq < min || (max != -1 && seq > max))
            continue;
        msgs.append(listedMessage(seq, contentOf(seq),
                                  {{"receive_time", milliTimeOf(seq) / 1000},
                                   {"milli_rec_time", milliTimeOf(seq)},
                                   {"view", int(entry->hidden)}}));
    }
    // The lowest number describes the whole queue, not the requested range, and is 0 when the
    // queue is empty.
    return compactJson({{"status_info", QJsonObject{{"code", 0}, {"msg", ""}}},
                        {"msgs", msgs},
                        {"min_seq_id", entries.isEmpty() ? 0 : entries.firstKey()}});
}

QStringList CloudQueue::pulls() const
{
    QStringList pulls;
    for (const BusRequest& request : m_bus.requestsOf(Operations::PullRange)) {
        const auto [min, max, limit] = pullOf(request);
        pulls.append(QString("%1..%2/%3").arg(min).arg(max).arg(limit));
    }
    return pulls;
}

QString CloudQueue::broadcastOf(qint64 seq) const
{
    return messageNotice(seq, contentOf(seq),
                         {{"time", milliTimeOf(seq)}, {"view", int(entries[seq].hidden)}});
}

void CloudQueue::notifyMaxSeq(qint64 seq)
{
    // The entry for another action carries a higher number, so a reader that does not select by
    // action ends up with 9999.
    m_bus.notify(
        Operations::OnlineSeqNotice,
        QString(R"({"online":true,"seqlist":{"max_seq_list":[{"action":"other","max_seq_id":9999},)"
                R"({"action":"RELVANE","max_seq_id":%1}]}})")
            .arg(seq));
}

QString CloudQueue::contentOf(qint64 seq) const
{
    // A number without an entry yields a default one here, which is readable.
    return entries[seq].readable ? payload({{"body", QString::number(seq)}}) : "rubbish";
}

} // namespace Testing
