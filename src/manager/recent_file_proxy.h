#pragma once

#include "sdk/runtime/library.h"
#include "sdk/uikit/recent_files.h"

/// The suite's recent-files library behind the UI kit's interface. GUI thread only.
///
/// The library is looked for once. Without it the queries find nothing and the commands do nothing.
class KcfdRecentFileProxy : public KRecentFileProxy
{
public:
    static KcfdRecentFileProxy* instance();

    explicit KcfdRecentFileProxy(QObject* parent = nullptr);
    ~KcfdRecentFileProxy() override;

    bool isRecentFileActive() const override;
    void activateRecentFile() override;
    void loadRecentRecords(RecordType type) override;
    QList<RecordInfo> recentRecords(RecordType type, int count, bool onlyExisting) const override;
    bool isRecordLoaded(RecordType type) const override;

private:
    const zvort::Library m_library;
};
