#pragma once

#include <QString>

#include <cstdio>
#include <stdexcept>

namespace Host {

/// The host cannot start. The text is one line for the user that says what to do.
class StartError : public std::runtime_error
{
public:
    explicit StartError(const QString& advice)
        : std::runtime_error(advice.toStdString())
    {
    }
};

/// Prints the line to the terminal, behind the program's name.
inline void complain(const QString& line)
{
    fprintf(stderr, "relvane-host: %s\n", qUtf8Printable(line));
}

} // namespace Host
