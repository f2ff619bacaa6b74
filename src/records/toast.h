#pragma once

#include "records/json_record.h"

#include <QStringList>

namespace SoftBus::Protocol {

/// A button of a toast.
struct ToastAction
{
    QString text;
    QString action; ///< What the reply says when the button is used.

    static void describe(auto& fields, auto& self)
    {
        fields.required("text", self.text);
        fields.required("action", self.action);
    }
};

/// A piece of a toast's line, which may be a link.
struct ToastField
{
    QString text;
    QString action;
    bool click = false;

    static void describe(auto& fields, auto& self)
    {
        fields.required("text", self.text);
        fields.required("action", self.action);
        fields.required("click", self.click);
    }
};

/// A line that is made of pieces.
struct ToastLine : JsonRecord<ToastLine>
{
    QList<ToastField> pieces;

    static void describe(auto& fields, auto& self) { fields.required("fields", self.pieces); }
};

enum class ToastTextType : qint32 {
    Plain = 0,
    Pieces = 1, ///< Each text field is the JSON text of a ToastLine.
};

/// Shows a desktop toast, or updates the one that the request's task id names.
struct ToastNotifyRequest : JsonRecord<ToastNotifyRequest>
{
    qint32 type = 0;
    QString smallIcon;
    QString title;
    QString iconPath; ///< A resource, or a dot and the suffix of a file whose icon is meant.
    qint32 imageWidth = 0;
    qint32 imageHeight = 0;
    QString heroImage;
    QString attribution;
    qint32 soundDurationType = 0;
    qint32 expiration = 0; ///< Milliseconds.
    QList<ToastAction> actions;
    bool inlineHero = false;
    qint32 windowWidth = 0;
    qint32 windowHeight = 0;
    QString themeName;
    QStringList rccSources;
    QStringList textFields; ///< One for each line.
    ToastTextType textFieldType = ToastTextType::Plain;

    static void describe(auto& fields, auto& self)
    {
        fields.optional("type", self.type);
        fields.optional("smallIcon", self.smallIcon);
        fields.optional("title", self.title);
        fields.optional("iconPath", self.iconPath);
        fields.optional("imageWidth", self.imageWidth);
        fields.optional("imageHeight", self.imageHeight);
        fields.optional("heroImage", self.heroImage);
        fields.optional("attribution", self.attribution);
        fields.optional("soundDurationType", self.soundDurationType);
        fields.optional("expiration", self.expiration);
        fields.optional("actions", self.actions);
        fields.optional("inlineHero", self.inlineHero);
        fields.optional("windowWidth", self.windowWidth);
        fields.optional("windowHeight", self.windowHeight);
        fields.optional("themeName", self.themeName);
        fields.optional("rccSources", self.rccSources);
        fields.optional("textFields", self.textFields);
        fields.optional("textFieldType", self.textFieldType);
    }
};

/// What happened to a toast. Every reason but the first two ends it, unknown ones too.
enum class ToastReason : qint32 {
    Unknown = 0,
    Shown = 1,
    Updated = 2,
    ActionUsed = 3,
    ClosedByUser = 4,
    ClosedOnRequest = 5,
    TimedOut = 7,
};

/// One event in the life of a toast.
struct ToastNotifyReply : JsonRecord<ToastNotifyReply>
{
    qint64 toastId = 0;
    qint32 actionType = 0;
    QString action;
    qint64 index = -1;
    qint32 error = 0;
    ToastReason reason = ToastReason::Unknown;

    static void describe(auto& fields, auto& self)
    {
        fields.required("toastId", self.toastId);
        fields.optional("actionType", self.actionType);
        fields.required("action", self.action);
        fields.optional("index", self.index);
        fields.optional("error", self.error);
        fields.optional("reason", self.reason);
    }
};

} // namespace SoftBus::Protocol
