#pragma once

#include "records/content.h"

/// What joins the fake core module to the FakeBus that scripts it.
namespace Testing::FakeCore {

/// Queues a reply for the core's thread, which drops it when the callback has finished. `after`
/// runs there in either case.
using Line = std::function<void(int code, const std::string& json, bool isLast,
                                std::function<void()> after)>;

class FarSide
{
public:
    virtual void onSend(const std::string& content, Line line) = 0;
    virtual void onListen(const std::string& operation, Line line) = 0;

protected:
    ~FarSide() = default;
};

/// Starts the core's thread or, given null, ends it.
using Attach = void(FarSide* farSide);
inline constexpr char attachExport[] = "FakeCoreAttach";

} // namespace Testing::FakeCore
