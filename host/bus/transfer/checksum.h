#pragma once

#include <QString>

#include <memory>

class QFile;
struct XXH3_state_s;

namespace Bus {

class StopSignal;

/// A running checksum of a file's content. It detects damage, such as the halves of two different
/// files joined by a resumed transfer; keeping forgers out is the connection's job.
class Checksum
{
public:
    Checksum();

    void add(const QByteArray& data);
    /// Reads that many bytes from the file. Throws an Interruption when it has fewer.
    void addFrom(QFile& file, qint64 count, const StopSignal& stop);

    QString hex() const;

private:
    struct Deleter
    {
        void operator()(XXH3_state_s* state) const;
    };

    std::unique_ptr<XXH3_state_s, Deleter> m_state;
};

} // namespace Bus
