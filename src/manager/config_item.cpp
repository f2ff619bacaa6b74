#include "manager/config_item.h"

#include "sdk/app/cloud_config.h"
#include "utils/log.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

template<typename Integer>
Integer saturate(double number)
{
    using Limits = std::numeric_limits<Integer>;
    if (number >= static_cast<double>(Limits::max()))
        return Limits::max();
    return static_cast<Integer>(std::max<double>(number, Limits::min()));
}

template<typename Integer>
std::optional<Integer> toInteger(const QJsonValue& value)
{
    return value.isDouble() ? std::optional(saturate<Integer>(value.toDouble())) : std::nullopt;
}

} // namespace

KConfigItem::KConfigItem(const Address& address, const FailureTexts& texts,
                         std::source_location caller)
    : m_caller(caller)
    , m_status(fetch(address, texts))
{
}

KConfigItem::Status KConfigItem::fetch(const Address& address, const FailureTexts& texts)
{
    const auto fail = [this](Status status, const char* text) {
        log(text);
        return status;
    };

    const KQvdcomb* service = KQvdcomb::getInstance();
    if (!service)
        return fail(Status::NoService, texts.noService);

    const KQvdcombData::Pointer item =
        address.group ? service->getData(*address.group, address.id) : service->getData(address.id);
    if (!item)
        return fail(Status::NoItem, texts.noItem);
    if (item->childsData().isEmpty())
        return fail(Status::NoChild, texts.noChildren);

    const KQvdcombData::Pointer child = item->childsData().first();
    if (!child)
        return fail(Status::NoChild, texts.nullChild);

    m_values = child->valueMap();
    if (m_values.isEmpty() && texts.noValues)
        return fail(Status::NoValues, texts.noValues);
    return Status::Found;
}

void KConfigItem::log(const QString& text) const
{
    KUtils::logInfo(text, m_caller);
}

template<typename Value>
std::optional<Value> KConfigItem::logged(const QString& name, std::optional<Value> value) const
{
    log(value ? name + ':' + QString::number(*value) : name + " error");
    return value;
}

std::optional<bool> KConfigItem::flag(const QString& key, const QString& logName) const
{
    const QJsonValue found = value(key);
    return logged(logName.isEmpty() ? key : logName,
                  found.isBool() ? std::optional(found.toBool()) : std::nullopt);
}

std::optional<int> KConfigItem::truncated(const QString& key, const QString& logName) const
{
    return logged(logName.isEmpty() ? key : logName, toInteger<int>(value(key)));
}

std::optional<qint64> KConfigItem::truncated64(const QString& key) const
{
    return logged(key, toInteger<qint64>(value(key)));
}

std::optional<int> KConfigItem::wholeNumber(const QString& key) const
{
    const QJsonValue found = value(key);
    const bool isWhole = qFuzzyIsNull(found.toDouble() - std::trunc(found.toDouble()));
    return logged(key, isWhole ? toInteger<int>(found) : std::nullopt);
}

QStringList KConfigItem::texts(const QString& key) const
{
    if (!value(key).isArray()) {
        log(key + " error");
        return {};
    }

    QStringList found;
    const QJsonArray elements = value(key).toArray();
    for (const QJsonValue& element : elements) {
        if (element.isString()) {
            found.append(element.toString());
            log(key + ':' + found.last());
        } else {
            log(key + " value error");
        }
    }
    return found;
}

qint64 KConfigItem::truncate(double number)
{
    return saturate<qint64>(number);
}
