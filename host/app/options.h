#pragma once

#include "host/app/launch_request.h"

namespace Host {

/// The command line. Paths are absolute, and a text is empty when its option was not given.
struct Options
{
    /// Throws a StartError. The first argument is the program's name.
    static Options parse(QStringList arguments);
    static QString helpText();

    /// The arguments that start this same device again, without a request.
    QStringList deviceArguments() const;

    bool help = false;
    QString home;
    QString deviceName;
    QString user = "local";
    QString server;
    QString transport = "core";
    QString configFile;
    LaunchRequest request;
};

} // namespace Host
