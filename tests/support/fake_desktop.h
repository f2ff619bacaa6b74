#pragma once

#include "tests/support/recorder.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace Testing {

/// While it lives, files and web addresses that would be opened on the desktop are recorded
/// instead.
class FakeDesktop : public QObject
{
    Q_OBJECT

public:
    FakeDesktop();
    ~FakeDesktop() override;

    QStringList openedFiles() const;

    Recorder<QUrl> opened;

private slots:
    void open(const QUrl& url) { opened.add(url); }
};

} // namespace Testing
