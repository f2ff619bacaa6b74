#include "records/drel_types.h"

#include <gtest/gtest.h>
#include <thrift/protocol/TJSONProtocol.h>
#include <thrift/transport/TBufferTransports.h>

using namespace apache::thrift;
using namespace ulvex::drel;

namespace {

/// The JSON protocol shows each field's id and type.
template<typename Record>
Record read(std::string text)
{
    protocol::TJSONProtocol protocol(std::make_shared<transport::TMemoryBuffer>(
        reinterpret_cast<uint8_t*>(text.data()), text.size()));
    Record record;
    record.read(&protocol);
    return record;
}

TEST(CloudIpcRecords, EveryFieldIsWrittenWhateverItsValue)
{
    EXPECT_EQ(ThriftJSONString(DrelIpcArg()),
              R"({"1":{"str":""},"2":{"str":""},"3":{"map":["str","str",0,{}]}})");

    OpenCloudDiskArg disk;
    disk.fileId = "f";
    disk.groupId = "g";
    EXPECT_EQ(ThriftJSONString(disk),
              R"({"1":{"str":"f"},"2":{"str":"g"},"3":{"str":""},"4":{"map":["str","str",0,{}]}})");
}

TEST(CloudIpcRecords, OnlyRequiredFieldsMustBeThere)
{
    EXPECT_THROW(read<DrelIpcArg>(R"({"1":{"str":""},"2":{"str":"m"}})"),
                 protocol::TProtocolException);

    const auto disk = read<OpenVirtualCloudDiskArg>(
        R"({"1":{"str":"u"},"2":{"str":"o"},"3":{"str":"f"},"4":{"str":"p"},"5":{"tf":1},"9":{"i32":1}})");
    EXPECT_EQ(disk.userId + disk.openFrom + disk.fileId + disk.cloudPath, "uofp");
    EXPECT_TRUE(disk.createWhenNoExists);
    EXPECT_FALSE(disk.__isset.entryIdentifier || disk.__isset.extraParam);
}

} // namespace
