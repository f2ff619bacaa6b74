#pragma once

#include <QString>

/// Wire texts in which every field has a value other than its default.
namespace Testing::Samples {

inline const QString identity =
    R"({"app_id":"a","user_id":"u","device_id":"d","device_name":"Phone"})";

inline const QString device = QString(R"({"identify_info":%1,
    "ability_info":[{"action":"relvane","version":3}],
    "client_info":{"version":"1.2","channel":"store","type":"phone"},
    "additional_info":{"roaming_device_id":"r","dsc_version":4},"ext":"e",
    "os_info":{"type":"t","level":"14","brand":"b","branch":"b"},
    "net_info":{"type":"wifi","ip":"127.0.0.1","port":80,"ports":[80,81]},
    "status":1,"register_time":5000000000,"last_modified_time":6000000000})")
                                  .arg(identity);

/// The members that every form of a message has, without braces.
inline const QString envelope = QString(R"("msg_id":1,"client_id":2,"from":%1,"to":%1,
    "body":{"action":"relvane","version":1,"content":"c"},"receive_time":3,"handle_status":200)")
                                    .arg(identity);

/// The members that both notices of a near-field file task have, without braces.
inline const QString fileProgress = R"("ip":"i","port":1,"ownerId":"o","fileId":"f","taskId":2,
    "filePath":"p","fileSize":3,"currentOffet":4,"time":5,"taskType":6,"fileResult":7,
    "fileStatus":8)";

inline const QString fileTask =
    QString(R"({%1,"msg":{%2,"channel_source":6,"ip":"i","port":7,"seq_id":5,"view":1}})")
        .arg(fileProgress, envelope);

} // namespace Testing::Samples
