#pragma once

#include "records/content.h"

#include <QMetaType>

namespace Bus {

/// The core as its clients see it: texts in, texts out. Any thread may call it.
class Endpoint
{
public:
    virtual ~Endpoint() = default;

    /// Takes the text of a CommunicationContent.
    virtual void send(const std::string& text, RawReplyCallback callback) = 0;
    /// Takes the text of an Operation; false when it is not one.
    virtual bool listen(const std::string& text, RawReplyCallback callback) = 0;
};

/// The application property in which the core module finds the host's endpoint when it is loaded.
inline constexpr char endpointProperty[] = "__SoftBusEndpoint__";

} // namespace Bus

Q_DECLARE_METATYPE(Bus::Endpoint*)
