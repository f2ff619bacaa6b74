#include "tests/support/fake_desktop.h"

#include <QDesktopServices>

namespace Testing {

namespace {
constexpr const char* schemes[] = {"file", "http", "https"};
}

FakeDesktop::FakeDesktop()
{
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

FakeDesktop::~FakeDesktop()
{
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

QStringList FakeDesktop::openedFiles() const
{
    QStringList files;
    for (const QUrl& url : opened.where([](const QUrl& url) { return url.isLocalFile(); }))
        files.append(url.toLocalFile());
    return files;
}

} // namespace Testing
