#include "manager/held_sends.h"

#include "tasks/transfer_state.h"

void KHeldSends::hold(const QString& msgId)
{
    m_lockers.try_emplace(msgId);
}

void KHeldSends::release(const QString& msgId)
{
    m_lockers.erase(msgId);
}

void KHeldSends::releaseAll()
{
    m_lockers.clear();
}

void KHeldSends::onUploadStateChange(const QVariantMap& state)
{
    const TransferState status{state[StateKey::status].toInt()};
    if (status == TransferState::Failed || status == TransferState::Cancelled)
        release(state[StateKey::msgId].toString());
}
