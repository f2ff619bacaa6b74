/*
 * Runs small scripts in the pages to time calls and events, and turns the samples into rows of a
 * Markdown table. Each script returns a time and its data together, so the delay of fetching the
 * result isn't measured.
 */
#include "bench/measure.h"

#include "sdk/runtime/json_helper.h"
#include "tests/e2e/support/page_driver.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace Bench {

namespace {

Moment toMoment(const QJsonValue& value)
{
    return {value["time"].toDouble(), value["data"].toObject()};
}

QString rounded(double number)
{
    // 16 is shown as "16.0" and 512.3 as "512".
    return QString::number(number, 'f', number < 20 ? 1 : 0);
}

} // namespace

Moment call(Testing::PageDriver& page, const QString& method, const QJsonObject& args)
{
    return toMoment(page.evaluate(
        QString("(async () => ({ time: %1, data: await clientAPI.call('relvane', '%2', %3) }))()")
            .arg(now, method, JsonHelper::convertQJsonToString(args))));
}

void expect(Testing::PageDriver& page, const QString& event)
{
    // The listener removes itself after one event. `void` keeps `evaluate` from being handed the
    // pending promise.
    page.evaluate(QString(R"(void (window["%1"] = new Promise((resolve) => {
        const stop = clientAPI.on("event.softbuss.%1", (data) => { resolve({ time: %2, data }); stop(); });
    })))")
                      .arg(event, now));
}

Moment await(Testing::PageDriver& page, const QString& event)
{
    return toMoment(page.evaluate(QString("window['%1']").arg(event)));
}

double median(QList<double> samples)
{
    std::sort(samples.begin(), samples.end());
    // Takes the upper middle of an even count, and 0 for an empty list.
    return samples.value(samples.size() / 2);
}

void report(const QString& work, double figure, Bound bound, double limit, const QString& unit,
            const QString& origin)
{
    static bool isFirst = true;
    // The heading is printed once per process, before the first row.
    if (std::exchange(isFirst, false))
        std::puts("| Work | Median | Limit | Met |\n|---|---|---|---|");

    const bool atLeast = bound == Bound::AtLeast;
    const bool met = atLeast ? figure >= limit : figure <= limit;
    std::puts(qUtf8Printable(QString("| %1 | %2 %3 | %4 %5 %3 (%6) | %7 |")
                                 .arg(work, rounded(figure), unit, atLeast ? "≥" : "≤",
                                      rounded(limit), origin, met ? "yes" : "**no**")));
    std::fflush(stdout);
}

} // namespace Bench
