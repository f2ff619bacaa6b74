#pragma once

#include <QString>

namespace KRelvane {

/// A file name that came from another device, made safe to join to a local folder.
///
/// Only the last component is kept, whichever kind of slash the peer uses. A name that is then
/// empty, "." or ".." becomes "unnamed".
QString safePeerFileName(const QString& name);

/// The stem and the tail as one name that a file system takes (NAME_MAX bytes once encoded): the
/// stem loses whole characters from its end, the tail (a number, an extension) is kept.
QString fittedFileName(QString stem, const QString& tail);

/// Where a file with a name chosen by another device may go: "a.txt" for number 0, "a(1).txt"
/// for number 1, and so on; a name too long for the disk is shortened, keeping its extension.
QString localFileName(const QString& peerName, int number = 0);

} // namespace KRelvane
