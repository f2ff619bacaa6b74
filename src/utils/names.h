#pragma once

/// Names and limits that the whole module shares.
namespace KUtils {

/// The name of the module's log, settings group, resource folder and translation.
inline constexpr char moduleName[] = "zvorelvane";

/// Who is asking, in requests to the host's cloud and to the transfer tasks.
inline constexpr char sourceName[] = "relvane";

/// The feature's name inside soft-bus message bodies.
inline constexpr char softbusQueueName[] = "relvane";

/// The suite's name in a device's identity.
inline constexpr char appId[] = "ulvex-office";

/// The most messages that one pull request asks for.
constexpr int getPullMsgLimit()
{
    return 51;
}

/// The default size of one sequence-range request.
constexpr int getPullRangeSize()
{
    return 20;
}

} // namespace KUtils
