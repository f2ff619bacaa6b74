#pragma once

#include <QByteArray>
#include <QRandomGenerator>

#include <algorithm>

namespace Bus {

/// Bytes that are fit for a key or a token.
inline QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    std::ranges::generate(bytes, [] { return char(QRandomGenerator::system()->generate()); });
    return bytes;
}

} // namespace Bus
