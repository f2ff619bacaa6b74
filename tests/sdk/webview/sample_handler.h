#pragma once

#include "sdk/runtime/json_helper.h"
#include "sdk/webview/js_object.h"

#include <optional>

/// One page method of each kind, and slots that no page may reach.
class SampleHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    explicit SampleHandler(KxWebViewAsynJSObject* root)
        : KxWebViewJSApiHandler(root, root)
    {
        root->setHandler("sample", this);
    }

    void answerKept(int number) const
    {
        KxWebViewJSContext copy = kept.value();
        copy.reply()[QString("key%1").arg(number).toStdString()] = number;
        jsObject()->publishResult(copy);
    }

    std::optional<KxWebViewJSContext> kept;
    QVariantList notes;
    int internalCalls = 0;

signals:
    void notASlot(KxWebViewJSContext& context);

public slots:
    void echo(KxWebViewJSContext& context)
    {
        context.reply() = JsonHelper::variantMapToJsonValue(parseContextArgs(context));
    }
    void note(KxWebViewJSContext& context) { notes.append(parseContextArgs(context)["value"]); }
    void keep(KxWebViewJSContext& context) { kept = context; }
    void publishAtOnce(KxWebViewJSContext& context) { jsObject()->publishResult(context); }
    void destroyRoot(KxWebViewJSContext&) { delete jsObject(); }

    void internal() { ++internalCalls; }
    void internal(const QString&) { ++internalCalls; }
};
