#pragma once

/// The named mutexes by which the suite's processes tell each other of a state.
namespace zvort::flags {

/// Exists while the cloud cannot be reached.
inline constexpr char networkOffline[] = "__#_DREL_NET_WORK_OFFLINE_KEY_#__";

/// Exists while an instance of the suite's web-UI framework runs.
inline constexpr char solvaInstance[] = "__#_SOLVA_INSTANCE_EXIST_KEY_#__";

} // namespace zvort::flags
