/*
 * Wraps the streaming form of 64-bit XXH3: data goes in piece by piece through add or addFrom, and
 * hex gives the digest of all of it so far. The order of the pieces matters, their sizes do not.
 */
#include "host/bus/transfer/checksum.h"

#include "host/bus/transfer/outcome.h"

#include <QFile>

#include <xxhash.h>

namespace Bus {

namespace {
constexpr qint64 blockSize = 256 * 1024;
}

Checksum::Checksum()
    : m_state(XXH3_createState())
{
    XXH3_64bits_reset(m_state.get());
}

void Checksum::Deleter::operator()(XXH3_state_s* state) const
{
    XXH3_freeState(state);
}

void Checksum::add(const QByteArray& data)
{
    XXH3_64bits_update(m_state.get(), data.constData(), data.size());
}

void Checksum::addFrom(QFile& file, qint64 count, const StopSignal& stop)
{
    while (count > 0) {
        stop.throwIfRaised();
        const QByteArray block = file.read(std::min(count, blockSize));
        // An empty read means the end of the file or an error; without this check the loop would
        // never end.
        if (block.isEmpty())
            throw Interruption(Outcome::Failed, "the file could not be read to its end");
        add(block);
        count -= block.size();
    }
}

QString Checksum::hex() const
{
    // Leading zeros are dropped, so a digest of 0x00ff would give "ff".
    return QString::number(qulonglong(XXH3_64bits_digest(m_state.get())), 16);
}

} // namespace Bus
