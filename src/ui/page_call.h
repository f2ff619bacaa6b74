#pragma once

#include "records/enums.h"

#include <QVariantMap>

class KxWebViewJSContext;

/// The arguments and the reply of a page's call, for as long as its page method runs.
class PageCall
{
public:
    explicit PageCall(KxWebViewJSContext& context);

    /// A missing argument is an invalid variant, which converts to null text, 0 and false.
    QVariant arg(const char* name) const { return m_args.value(name); }
    QString text(const char* name) const { return arg(name).toString(); }

    void reply(const char* key, const QVariant& value);
    void setResult(const QVariant& result) { reply("result", result); }

    template<typename Error>
    void fail(Error error)
    {
        setResult(false);
        reply("error", toNumber(error));
    }

private:
    KxWebViewJSContext& m_context;
    const QVariantMap m_args;
};

/// The form in which a page gets paths and clipboard texts: their UTF-8 in Base64.
inline QString toPageBase64(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}
