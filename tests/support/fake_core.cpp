// A soft-bus core module that passes each call to a test's far side, and calls back from a thread
// of its own. One thread is enough, and keeps replies in the order in which the test gave them.

#include "tests/support/fake_core.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>
#include <utility>

using namespace Testing::FakeCore;

namespace {

class Core
{
public:
    void attach(FarSide* side)
    {
        farSide = side;
        m_thread = side ? std::jthread([this](const std::stop_token& stop) { run(stop); })
                        : std::jthread();
    }

    Line connect(RawReplyCallback callback)
    {
        const auto held = std::make_shared<RawReplyCallback>(std::move(callback));
        return [this, held](int code, const std::string& json, bool isLast, const auto& after) {
            post([=] {
                if (*held && ((*held)(code, json) == CobLifeState::Dead || isLast))
                    *held = nullptr;
                after();
            });
        };
    }

    std::atomic<FarSide*> farSide = nullptr;

private:
    void post(std::function<void()> work)
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
        m_wake.notify_one();
    }

    void run(const std::stop_token& stop)
    {
        std::unique_lock lock(m_mutex);
        while (m_wake.wait(lock, stop, [this] { return !m_queue.empty(); })) {
            auto batch = std::exchange(m_queue, {});
            lock.unlock();
            for (; !batch.empty(); batch.pop_front())
                batch.front()();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<std::function<void()>> m_queue;
    std::jthread m_thread;
} core;

} // namespace

extern "C" void FakeCoreAttach(FarSide* farSide)
{
    core.attach(farSide);
}

extern "C" int SoftBusSend(const std::string& text, RawReplyCallback callback)
{
    if (FarSide* farSide = core.farSide)
        farSide->onSend(text, core.connect(std::move(callback)));
    return 0;
}

extern "C" int SoftBusListenMessage(const std::string& text, RawReplyCallback callback)
{
    if (FarSide* farSide = core.farSide)
        farSide->onListen(text, core.connect(std::move(callback)));
    return 0;
}
