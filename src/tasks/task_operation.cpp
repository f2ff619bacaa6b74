#include "tasks/task_operation.h"

#include "tasks/transfer_task.h"

KTaskOperation::KTaskOperation(const QPointer<KTransferTask>& owner)
    : m_owner(owner)
{
}

KTaskOperation::~KTaskOperation() = default;

KTransferTask* KTaskOperation::owner() const
{
    return m_owner;
}
