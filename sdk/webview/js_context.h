#pragma once

#include <QVariantMap>

#include <json/value.h>

#include <memory>

/// One call of a page method.
///
/// A copy refers to the same call but has a reply of its own. A slot that keeps a copy answers
/// later, as often as it likes, through KxWebViewAsynJSObject::publishResult(); any other slot is
/// answered with its reply when it returns. Copies may be kept and released on any thread.
class KxWebViewJSContext
{
public:
    /// What the page receives as the call's result; an empty object to begin with.
    Json::Value& reply() { return m_reply; }
    const Json::Value& reply() const { return m_reply; }

private:
    friend class KxWebViewAsynJSObject;
    friend class KxWebViewJSApiHandler;

    struct Call
    {
        QString id;
        QVariantMap args;
        bool answered = false; ///< Used on the GUI thread only.
    };

    std::shared_ptr<Call> m_call = std::make_shared<Call>();
    Json::Value m_reply{Json::objectValue};
};
