#pragma once

namespace Bus {
class Dispatcher;
}

namespace Host {

class CloudService;

/// Serves the cloud IPC methods that the soft bus answers, and turns its notices into broadcasts.
/// The cloud service must outlive the dispatcher.
void bridgeBus(Bus::Dispatcher& bus, CloudService& cloud);

} // namespace Host
