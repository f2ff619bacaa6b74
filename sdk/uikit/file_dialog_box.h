#pragma once

#include <QMap>
#include <QStringList>

#include <functional>

class QPalette;
class QWidget;

/// The suite's file dialog, as its add-on makes it. The caller owns it; GUI thread only.
class KCfdInputBoxBase
{
public:
    using Params = QMap<QString, QString>;
    enum Mode { SaveFile = 0, SelectFiles = 1 };

    virtual ~KCfdInputBoxBase() = default;

    /// `info`, which may be null, receives what the dialog has to say about chosen cloud files.
    virtual void configure(void* document, void* context, const Params& params, Params* info,
                           bool embedded) = 0;
    virtual void setPalette(const QPalette& palette) = 0;
    virtual void setSwitch(bool on) = 0;

    /// Runs modally and returns the chosen paths, none when cancelled. `onShown` may be empty.
    virtual QStringList exec(QWidget* parent, Mode mode, const std::function<void()>& onShown) = 0;
};

/// The add-on's export.
extern "C" KCfdInputBoxBase* CreateCfdInputBoxProxy();
