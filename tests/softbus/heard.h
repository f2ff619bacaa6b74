#pragma once

#include "softbus/communicator_proxy.h"
#include "tests/support/fake_bus.h"
#include "tests/support/testing.h"

namespace Testing {

inline KCommunicatorProxy& proxy()
{
    return KCommunicatorProxy::instance();
}

/// Notes what its callbacks are told, as "code result" with records in their wire form.
class Heard
{
public:
    auto callback(CobLifeState answer = CobLifeState::Alive, const QString& prefix = {})
    {
        return [lines = m_lines, answer, prefix](int code, const auto& result) {
            lines->add(QString("%1%2 %3").arg(prefix, QString::number(code), text(result)));
            return answer;
        };
    }

    QStringList all() const { return m_lines->all(); }

private:
    static QString text(const CommunicationContent& content) { return content.body; }
    static QString text(const auto& result) { return JsonBinding::toQString(result); }

    const std::shared_ptr<Recorder<QString>> m_lines = std::make_shared<Recorder<QString>>();
};

} // namespace Testing
