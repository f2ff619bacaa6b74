/*
 * Turns the JSON of a theme file into theme classes by walking nested objects with one template,
 * which is given the reader for the values at each level. A missing or mistyped member becomes an
 * empty or default value instead of an error.
 */
#include "host/addons/skin/theme_file.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

template<typename Value>
QHash<QString, Value> readEach(const QJsonValue& json, Value (*read)(const QJsonValue&))
{
    // Anything but an object converts to an empty one, so a class may leave out "fonts" or "hints"
    // and gets an empty hash.
    const QJsonObject members = json.toObject();
    QHash<QString, Value> values;
    for (auto it = members.begin(); it != members.end(); ++it)
        values.insert(it.key(), read(it.value()));
    return values;
}

QColor readColor(const QJsonValue& json)
{
    return {json.toString()};
}

int readHint(const QJsonValue& json)
{
    return json.toInt();
}

QFont readFont(const QJsonValue& json)
{
    QFont font;
    // A missing size reads as 0, which Qt does not accept as a pixel size; the default size is
    // then kept.
    if (const int size = json["pixelSize"].toInt(); size > 0)
        font.setPixelSize(size);
    if (json["bold"].toBool())
        font.setBold(true);
    return font;
}

KThemeClass readClass(const QJsonValue& json)
{
    KThemeClass themeClass{.colors = readEach(json["colors"], readColor),
                           .fonts = readEach(json["fonts"], readFont),
                           .hints = readEach(json["hints"], readHint)};
    if (const QJsonValue palette = json["palette"]; palette.isObject())
        themeClass.palette = QPalette(readColor(palette["button"]), readColor(palette["window"]));
    return themeClass;
}

} // namespace

QHash<QString, KThemeClass> readThemeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readEach(QJsonDocument::fromJson(file.readAll()).object(), readClass);
}
