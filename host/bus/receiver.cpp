#include "host/bus/receiver.h"

namespace Bus {

Receiver::Receiver(RawReplyCallback callback, std::shared_ptr<Gate> gate)
    : m_callback(std::move(callback))
    , m_gate(std::move(gate))
{
}

void Receiver::deliver(int code, const CommunicationContent& content)
{
    const std::string text = communicationContentToJson(content);
    const std::shared_lock passage(m_gate->mutex);
    const std::lock_guard lock(m_mutex);
    if (m_gate->closed || !m_open)
        return;
    m_open = m_callback(code, text) != CobLifeState::Dead && !content.done;
}

} // namespace Bus
