#pragma once

#include <QString>

/// Opens web addresses and the suite's own links; called from any thread.
class KUriOpener
{
public:
    virtual ~KUriOpener() = default;
    virtual bool open(const QString& uri) = 0;
};

namespace zvolite {
/// False when the host has no opener, or its opener does not take the address.
bool gotoUri(const QString& uri);
} // namespace zvolite
