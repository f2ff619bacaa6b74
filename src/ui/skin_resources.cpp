/*
 * Answers the page's two questions about the suite's looks, in maps that a script can read. For a
 * theme class the path runs from replyCurSkin over the tags, through themeTagToVariantList over
 * their properties, to themeValueToVariant, which picks the converter by tag. A value that the
 * theme lacks comes back as an empty map under its name, so the page can tell it from a set one.
 */
#include "ui/skin_resources.h"

#include "sdk/uikit/draw_helper.h"
#include "ui/page_call.h"
#include "utils/images.h"

#include <QFont>
#include <QGradient>
#include <QMetaEnum>

namespace {

QString colorText(const QColor& color)
{
    // The CSS form, with channels from 0 to 255 but alpha from 0 to 1: opaque red gives
    // "rgba(255,0,0,1)".
    return QString("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

QVariantMap pointToVariantMap(QPointF point)
{
    return {{"x", point.x()}, {"y", point.y()}};
}

template<typename Enum>
QString nameOf(Enum value)
{
    // Gives the enumerator's own name, such as "LinearGradient". The enum has to be known to Qt's
    // meta-object system; a value without a name gives a null string.
    return QMetaEnum::fromType<Enum>().valueToKey(value);
}

/// Only what the theme sets, so that the page keeps its own defaults for the rest.
QVariantMap fontToVariantMap(const QFont& font)
{
    // Pairs the bit that marks an attribute as set with its key and its value as text. Both sizes
    // hang on one bit, and Qt reports -1 for the unit not in use: a font set to 12 pixels yields
    // "pixelSize" "12" and "pointSizeF" "-1".
    const struct
    {
        QFont::ResolveProperties property;
        const char* key;
        QString value;
    } entries[] = {
        {QFont::FamilyResolved, "family", font.family()},
        {QFont::SizeResolved, "pointSizeF", QString::number(font.pointSizeF())},
        {QFont::SizeResolved, "pixelSize", QString::number(font.pixelSize())},
        {QFont::StyleHintResolved, "styleHint", QString::number(font.styleHint())},
        {QFont::WeightResolved, "weight", QString::number(font.weight())},
        {QFont::StyleResolved, "style", QString::number(font.style())},
        {QFont::UnderlineResolved, "underline", QString::number(font.underline())},
        {QFont::StrikeOutResolved, "strikeOut", QString::number(font.strikeOut())},
        {QFont::FixedPitchResolved, "fixedPitch", QString::number(font.fixedPitch())},
    };

    QVariantMap map;
    for (const auto& [property, key, value] : entries) {
        // resolve() is a mask of the attributes set explicitly. A font with just a family and a
        // weight yields two entries.
        if (font.resolve() & property)
            map[key] = value;
    }
    return map;
}

QVariantList stopsToVariantList(const QGradientStops& stops)
{
    QVariantList list;
    for (const auto& [position, color] : stops) {
        QVariantMap stop{{"position", QString::number(position)}};
        // A stop without a valid colour keeps its position and its place in the list, but has no
        // "color" key.
        if (color.isValid())
            stop["color"] = colorText(color);
        list.append(stop);
    }
    return list;
}

QVariantMap geometryToVariantMap(const QGradient& gradient)
{
    // The gradient kinds add no data to their base; Qt itself reads them through such casts.
    switch (gradient.type()) {
    case QGradient::LinearGradient: {
        const auto& linear = static_cast<const QLinearGradient&>(gradient);
        return {{"start", pointToVariantMap(linear.start())},
                {"finalStop", pointToVariantMap(linear.finalStop())}};
    }
    case QGradient::RadialGradient: {
        const auto& radial = static_cast<const QRadialGradient&>(gradient);
        return {{"center", pointToVariantMap(radial.center())},
                {"focalPoint", pointToVariantMap(radial.focalPoint())},
                {"radius", radial.radius()}};
    }
    case QGradient::ConicalGradient: {
        const auto& conical = static_cast<const QConicalGradient&>(gradient);
        return {{"center", pointToVariantMap(conical.center())}, {"angle", conical.angle()}};
    }
    // Listed instead of a default branch, so that the compiler can point out a kind that is not
    // handled.
    case QGradient::NoGradient:
        break;
    }
    return {};
}

/// A gradient of another kind than the one asked for has no geometry of that kind to give.
QVariantMap gradientToVariantMap(const QGradient& gradient, QGradient::Type kind)
{
    // Here the property is unset, so not even a type is reported.
    if (gradient.type() == QGradient::NoGradient)
        return {};

    // If the page asks for "linearGradient" and the theme holds a radial one, the reply has no
    // points but still says "RadialGradient", with its spread and stops.
    QVariantMap map = gradient.type() == kind ? geometryToVariantMap(gradient) : QVariantMap();
    map["type"] = nameOf(gradient.type());
    map["spread"] = nameOf(gradient.spread());
    map["coordinateMode"] = nameOf(gradient.coordinateMode());
    map["stops"] = stopsToVariantList(gradient.stops());
    return map;
}

QVariantMap themeValueToVariant(const QString& className, const QString& tag,
                                const QString& property)
{
    // Maps the page's tag to the kind of gradient whose geometry it expects.
    static const QMap<QString, QGradient::Type> gradientTags{
        {"linearGradient", QGradient::LinearGradient},
        {"radialGradient", QGradient::RadialGradient},
        {"conicalGradient", QGradient::ConicalGradient},
    };

    if (tag == "font")
        return fontToVariantMap(KDrawHelper::getFontFromTheme(className, property));
    if (gradientTags.contains(tag))
        return gradientToVariantMap(KDrawHelper::getGradientFromTheme(className, property),
                                    gradientTags[tag]);
    if (tag == "color") {
        const QColor color = KDrawHelper::getColorFromTheme(className, property);
        // An invalid colour means that the theme has none.
        return color.isValid() ? QVariantMap{{"value", colorText(color)}} : QVariantMap();
    }
    if (tag == "hint") {
        // A marker for "not set", which lets a hint of 0 through as a real value. A theme hint of
        // exactly -999 would count as missing.
        constexpr int noHint = -999;
        const int hint = KDrawHelper::getHintFromTheme(className, property, noHint);
        return hint != noHint ? QVariantMap{{"value", QString::number(hint)}} : QVariantMap();
    }
    // An unknown tag is no error: its properties come back empty and the other tags are still
    // answered.
    return {};
}

QVariantList themeTagToVariantList(const QString& className, const QString& tag,
                                   const QStringList& properties)
{
    QVariantList list;
    // One single-entry map per property, in the order asked: "a" and "b" give a list of {a: ...}
    // and {b: ...}. A repeated name is repeated in the reply.
    for (const QString& property : properties)
        list.append(QVariantMap{{property, themeValueToVariant(className, tag, property)}});
    return list;
}

} // namespace

void replySkinIcons(KxWebViewJSContext& context)
{
    PageCall call(context);
    QVariantMap icons;
    for (const QVariant& icon : call.arg("icons").toList()) {
        // The reply is keyed by this name, so an icon asked for twice appears once.
        const QString name = icon.toMap().value("name").toString();
        const QString png = KUtils::imageToBase64(":/shared/format_icon/" + name);
        // An icon that yields no image keeps its key with an empty map.
        icons[name] =
            png.isEmpty() ? QVariantMap() : QVariantMap{{"path", "data:image/png;base64," + png}};
    }
    call.reply("data", icons);
}

void replyCurSkin(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString className = call.text("component");
    // An unknown class fails the whole request: the reply then carries a status and a message but
    // no "data".
    if (className.isEmpty() || !KDrawHelper::hasThemeClass(className)) {
        call.reply("callstatus", "error");
        call.reply("errormsg", className.isEmpty() ? "className is empty" : "className not found");
        return;
    }

    // Rewritten in place, property names giving way to values: "color" with ["text"] becomes
    // "color" with [{text: {value: "rgba(...)"}}]. The keys stay as they are, so the iteration
    // remains valid. Without tags the reply holds an empty map.
    QVariantMap tags = call.arg("tags").toMap();
    for (auto tag = tags.begin(); tag != tags.end(); ++tag)
        *tag = themeTagToVariantList(className, tag.key(), tag->toStringList());
    call.reply("data", QVariantMap{{"component", className}, {"tags", tags}});
}
