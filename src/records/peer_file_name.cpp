#include "records/peer_file_name.h"

namespace KRelvane {

QString safePeerFileName(const QString& name)
{
    // The system would read a name only up to a null character.
    const QString last = QString(name).remove(QChar::Null).replace('\\', '/').section('/', -1);
    return last.isEmpty() || last == "." || last == ".." ? "unnamed" : last;
}

} // namespace KRelvane
