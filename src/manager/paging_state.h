#pragma once

#include <QList>

/// Where the signed-in user's older messages come from while there is no pull delegate. Each
/// sign-in starts with a fresh one.
struct KPagingState
{
    /// Up to `count` messages before `msgId`, or the newest ones when that is 0.
    struct Query
    {
        qint64 msgId = 0;
        int count = 0;
    };

    // The first of the two modes that is on provides the pages; after them the store alone does.
    bool offlineQueryMode = false;
    bool unreadSyncMode = true;

    bool firstBatchToast = true;    ///< Later offline batches are old news, and raise no toast.
    bool offlineNoticeSeen = false; ///< The cloud has messages, so the list is not an empty one.
    bool countQueried = false;

    quint64 syncNextCur = 0;
    quint64 syncLastCur = 0;

    QList<Query> queriesBeforeStore;    ///< Waiting for the store and its pull delegate to start.
    QList<Query> pendingHistoryQueries; ///< Waiting for the cloud, oldest first.
    QList<Query> historyQuerySnapshot;  ///< The same, before the last answer took its query off.
};
