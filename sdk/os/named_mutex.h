#pragma once

#include <QString>

namespace zvort::os {

/// A flag that other processes can see: it exists while somebody holds an object of its name.
///
/// It is a lock on a file in the host's lock folder, so it goes with a holder that crashes.
class NamedMutex
{
public:
    enum class Probe {
        Exists,
        Missing,
        Denied, ///< There is something of that name, but it cannot be opened.
    };

    explicit NamedMutex(const QString& name);
    ~NamedMutex();
    Q_DISABLE_COPY_MOVE(NamedMutex)

    bool isHeld() const { return m_file >= 0; }

    /// Looks without creating, taking or waiting; any thread.
    static Probe probe(const QString& name);

private:
    int m_file = -1;
};

} // namespace zvort::os
