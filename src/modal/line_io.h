#pragma once

#include <QByteArrayList>
#include <QString>

#include <chrono>

class QLocalSocket;

/// On the socket, each text is one line of Base64.
namespace Modal {

/// Writes nothing for an empty text, or to a socket that is not connected.
void writeLine(QLocalSocket& socket, const QString& text, std::chrono::milliseconds wait = {});

/// Takes the lines that have arrived whole, without their terminators and without the empty ones.
QByteArrayList readLines(QLocalSocket& socket);

/// Empty when the line is not Base64.
QString decodeLine(const QByteArray& line);

} // namespace Modal
