#pragma once

#include <QJsonObject>
#include <QList>

namespace Testing {
class PageDriver;
}

namespace Bench {

/// A script for the time in milliseconds on a clock that all pages share.
inline constexpr char now[] = "performance.timeOrigin + performance.now()";

/// Something that a page saw, and when, in milliseconds on a clock that all pages share.
struct Moment
{
    double time = 0;
    QJsonObject data;
};

/// Calls a method of the "relvane" handler; the time is that of the call, the data its reply.
Moment call(Testing::PageDriver& page, const QString& method, const QJsonObject& args);

/// Makes the page keep the next "event.softbuss." event of that name, until `await` takes it.
void expect(Testing::PageDriver& page, const QString& event);
Moment await(Testing::PageDriver& page, const QString& event);

double median(QList<double> samples);

enum class Bound { AtLeast, AtMost };

/// Prints one row of the table. `origin` says where the limit comes from.
void report(const QString& work, double figure, Bound bound, double limit, const QString& unit,
            const QString& origin);

} // namespace Bench
