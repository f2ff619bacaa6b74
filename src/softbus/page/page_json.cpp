#include "softbus/page/page_json.h"

namespace SoftBus::Business::JsApiHander {

namespace {

/// The bits of the number truncated toward zero; 0 when 64 of them are not enough.
quint64 truncatedBits(double number)
{
    if (number < 0)
        return number >= -0x1p63 ? static_cast<qint64>(number) : 0;
    return number < 0x1p64 ? static_cast<quint64>(number) : 0;
}

} // namespace

CommunicationContent PageCommunicationContent::toContent() const
{
    CommunicationContent content = *this;
    if (!taskIdText.isEmpty())
        content.taskId = taskIdText.toLongLong();
    return content;
}

bool PageReader::read(const QJsonValue& json, QString& text)
{
    text = json.toString(text);
    return json.isString();
}

bool PageReader::read(const QJsonValue& json, std::string& text)
{
    if (json.isString())
        text = json.toString().toStdString();
    return json.isString();
}

bool PageReader::read(const QJsonValue& json, bool& flag)
{
    flag = json.toBool(flag);
    return json.isBool();
}

bool PageReader::read(const QJsonValue& json, qint32& number)
{
    if (json.isDouble())
        number = static_cast<qint32>(truncatedBits(json.toDouble()));
    return json.isDouble();
}

bool PageReader::read(const QJsonValue& json, quint64& number)
{
    if (json.isDouble())
        number = truncatedBits(json.toDouble());
    return json.isDouble();
}

QVariant writePageJson(const Protocol::KMsg& msg)
{
    return writePageJson(JsonBinding::inForm<Protocol::KMsg::WithChannel>(msg));
}

QVariant writePageJson(const CommunicationContent& content)
{
    return writePageJson(PageCommunicationContent{content, QString::number(content.taskId)});
}

} // namespace SoftBus::Business::JsApiHander
