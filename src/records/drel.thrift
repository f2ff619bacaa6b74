// The arguments of the host's cloud IPC calls. Strings hold UTF-8.
namespace cpp ulvex.drel

// For the host method "drelIpcCall".
struct DrelIpcArg {
    1: required string nameSpace
    2: required string method
    3: required map<string, string> argMap
}

// For the host method "openCloudDisk".
struct OpenCloudDiskArg {
    1: required string fileId
    2: required string groupId
    3: required string openFrom
    4: map<string, string> extraParam
}

// For the host method "openVirtualCloudDisk".
struct OpenVirtualCloudDiskArg {
    1: required string userId
    2: required string openFrom
    3: required string fileId
    4: required string cloudPath
    5: required bool createWhenNoExists
    6: string entryIdentifier
    7: map<string, string> extraParam
}
