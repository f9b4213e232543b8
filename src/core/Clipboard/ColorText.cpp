/*
 * Reads a colour out of copied text and writes one back as hex, rgb or hsl. Reading evens out case
 * and outer spaces first, then picks the notation by its prefix or brackets and hands the rest to
 * a parser, which gives nothing at all if one part cannot be read. Whatever the notation, the
 * result is red, green, blue, alpha from 0 to 1. Writing starts from that same list, so any
 * notation read can be turned into any other.
 */
#include "core/Clipboard/ColorText.h"

#include "core/Text/UserCharacters.h"

#include <QRegularExpression>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace brindlet::ColorText {

namespace {

// Lower case is enough, as components() lowers its input before digits get here.
bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

std::optional<QList<double>> hex(const QString& digits, std::initializer_list<qsizetype> lengths) {
    if (std::find(lengths.begin(), lengths.end(), digits.size()) == lengths.end() ||
        !std::ranges::all_of(digits, isHexDigit))
        return std::nullopt;
    QList<double> values;
    if (digits.size() > 4) {
        for (qsizetype i = 0; i + 1 < digits.size(); i += 2)
            values.append(digits.mid(i, 2).toInt(nullptr, 16) / 255.0);
    } else {
        // In the short forms each digit stands for a doubled pair: "f80" reads as ff, 88, 00.
        for (const QChar digit : digits)
            values.append(QString(2, digit).toInt(nullptr, 16) / 255.0);
    }
    if (values.size() == 3)
        values.append(1.0);
    if (values.size() != 4)
        return std::nullopt;
    return values;
}

struct Number {
    double value;
    bool percent;
};

std::optional<Number> number(QString text, std::initializer_list<const char16_t*> units) {
    bool percent = false;
    if (text.endsWith(u'%')) {
        text.chop(1);
        percent = true;
    } else {
        // The first unit that fits wins, so a caller must list "grad" before "rad": the other way
        // round, "100grad" would be cut to "100g" and fail to parse.
        for (const char16_t* unit : units) {
            const QString suffix = QString::fromUtf16(unit);
            if (text.endsWith(suffix)) {
                text.chop(suffix.size());
                break;
            }
        }
    }
    bool ok = false;
    const double value = text.toDouble(&ok); // C locale
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return Number{value, percent};
}

double clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

// A missing fourth argument means opaque, while nothing means one was given but could not be read.
// "50%" and "0.5" both give 0.5.
std::optional<double> alpha(const QStringList& arguments) {
    if (arguments.size() < 4)
        return 1.0;
    const auto read = number(arguments[3], {});
    if (!read)
        return std::nullopt;
    return clamp01(read->percent ? read->value / 100 : read->value);
}

std::optional<QList<double>> rgb(const QStringList& arguments) {
    if (arguments.size() != 3 && arguments.size() != 4)
        return std::nullopt;
    QList<double> values;
    for (int i = 0; i < 3; ++i) {
        const auto read = number(arguments[i], {});
        if (!read)
            return std::nullopt;
        // Plain numbers count to 255 and percentages to 100, so 51 and 20% both give 0.2. Values
        // beyond the range are clamped, not refused: 300 gives 1.
        values.append(clamp01(read->value / (read->percent ? 100 : 255)));
    }
    const auto a = alpha(arguments);
    if (!a)
        return std::nullopt;
    values.append(*a);
    return values;
}

std::optional<QList<double>> hsl(const QStringList& arguments) {
    if (arguments.size() != 3 && arguments.size() != 4)
        return std::nullopt;
    const auto hueRead = number(arguments[0], {u"deg", u"turn", u"grad", u"rad"});
    const auto saturation = number(arguments[1], {});
    const auto lightness = number(arguments[2], {});
    const auto a = alpha(arguments);
    if (!hueRead || !saturation || !lightness || !a)
        return std::nullopt;
    double hue = hueRead->value;
    // number() has dropped the unit, so the argument is looked at again to bring the hue to
    // degrees: 0.5turn is 180, 100grad is 90. "grad" is tested first because it also ends with
    // "rad".
    if (arguments[0].endsWith(u"turn"_s))
        hue *= 360;
    else if (arguments[0].endsWith(u"grad"_s))
        hue *= 0.9;
    else if (arguments[0].endsWith(u"rad"_s))
        hue *= 180 / std::numbers::pi;
    const double s = clamp01(saturation->value / 100);
    const double l = clamp01(lightness->value / 100);
    // The second fmod brings negative hues round the circle: -30 becomes 330, which is 11 in steps
    // of 30 degrees.
    const double h = std::fmod(std::fmod(hue, 360) + 360, 360) / 30;
    const double amount = s * std::min(l, 1 - l);
    // For hsl(120, 100%, 50%), h is 4 and amount 0.5. Red has k = 4 and falls to 0, green has k =
    // 0 and rises to 1, blue has k = 8 and falls to 0.
    const auto channel = [&](double n) {
        const double k = std::fmod(n + h, 12);
        return clamp01(l - amount * std::max(-1.0, std::min({k - 3, 9 - k, 1.0})));
    };
    return QList<double>{channel(0), channel(8), channel(4), *a};
}

bool isHorizontalSpace(QChar c) {
    return c == u' ' || c == u'\t';
}

QString trimSpacesAndTabs(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isHorizontalSpace(text[start]))
        ++start;
    while (end > start && isHorizontalSpace(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

qint64 byte(double component) {
    return std::llround(component * 255); // halves away from zero
}

} // namespace

std::optional<QList<double>> components(const QString& input) {
    QString text = input.trimmed().toLower();
    if (text.isEmpty() || !UserCharacters::fits(text, 64))
        return std::nullopt;
    if (text.endsWith(u';')) {
        text.chop(1);
        text = trimSpacesAndTabs(text);
    }
    if (text.startsWith(u'#'))
        return hex(text.mid(1), {3, 4, 6, 8});
    if (text.startsWith(u"0x"_s)) {
        const QString rest = text.mid(2);
        if (rest.size() == 8) {
            // Eight digits after 0x carry alpha first, so it moves to the end: 0x80ff0000 is red
            // with alpha 128/255.
            if (const auto argb = hex(rest, {8}))
                return QList<double>{(*argb)[1], (*argb)[2], (*argb)[3], (*argb)[0]};
        }
        return hex(rest, {6});
    }
    const qsizetype open = text.indexOf(u'(');
    if (open >= 0 && text.endsWith(u')')) {
        const QString name = trimSpacesAndTabs(text.left(open));
        static const QRegularExpression separators(u"[,/\\s]"_s);
        const QStringList arguments =
            text.mid(open + 1, text.size() - open - 2).split(separators, Qt::SkipEmptyParts);
        if (name == u"rgb"_s || name == u"rgba"_s)
            return rgb(arguments);
        if (name == u"hsl"_s || name == u"hsla"_s)
            return hsl(arguments);
        return std::nullopt;
    }
    // Without a prefix, a word like "facade" or a number like "123456" would pass as hex, so both
    // a letter and a digit are required, as in "1a2b3c".
    if (text.size() == 6 && std::ranges::any_of(text, [](QChar c) { return c.isNumber(); }) &&
        std::ranges::any_of(text, [](QChar c) { return c.isLetter(); }))
        return hex(text, {6});
    return std::nullopt;
}

std::optional<QString> text(const QList<double>& given, ColorFormat format) {
    if (format == ColorFormat::asCopied)
        return std::nullopt;
    // Padding with ones and cutting to four makes a missing alpha opaque and keeps the indexing
    // below in range for a list of any length.
    QList<double> c = given + QList<double>{1, 1, 1, 1};
    c.resize(4);
    for (double& component : c)
        component = std::isfinite(component) ? clamp01(component) : 0;
    static const QRegularExpression trailingZeros(u"\\.?0+$"_s);
    // "0.50" becomes "0.5" and "1.00" becomes "1".
    const QString alphaText = QString::asprintf("%.2f", c[3]).remove(trailingZeros);
    // One byte step below full, 254/255, is about 0.996 and still gets its alpha written.
    const bool opaque = c[3] >= 0.999;
    switch (format) {
    case ColorFormat::hex: {
        QString result = QString::asprintf("#%02llX%02llX%02llX", byte(c[0]), byte(c[1]), byte(c[2]));
        if (!opaque)
            result += QString::asprintf("%02llX", byte(c[3]));
        return result;
    }
    case ColorFormat::rgb: {
        const QString channels = u"%1, %2, %3"_s.arg(byte(c[0])).arg(byte(c[1])).arg(byte(c[2]));
        return opaque ? u"rgb(%1)"_s.arg(channels) : u"rgba(%1, %2)"_s.arg(channels, alphaText);
    }
    case ColorFormat::hsl: {
        const double r = c[0], g = c[1], b = c[2];
        const double max = std::max({r, g, b});
        const double min = std::min({r, g, b});
        const double lightness = (max + min) / 2;
        const double d = max - min;
        double hue = 0;
        double saturation = 0;
        if (d != 0) {
            // The divisor cannot be zero here: channels that differ keep lightness strictly
            // between 0 and 1.
            saturation = d / (1 - std::abs(2 * lightness - 1));
            const double sector = max == r   ? std::fmod((g - b) / d, 6)
                                  : max == g ? (b - r) / d + 2
                                             : (r - g) / d + 4;
            // When red is largest and blue exceeds green, the sector is negative: 1, 0, 0.5 gives
            // -0.5, so -30 degrees becomes 330.
            hue = std::fmod(sector * 60 + 360, 360);
        }
        // A hue of 359.6 rounds to 360, which the remainder turns into 0.
        const QString body = u"%1, %2%, %3%"_s.arg(std::llround(hue) % 360)
                                 .arg(std::llround(saturation * 100))
                                 .arg(std::llround(lightness * 100));
        return opaque ? u"hsl(%1)"_s.arg(body) : u"hsla(%1, %2)"_s.arg(body, alphaText);
    }
    case ColorFormat::asCopied:
        break;
    }
    return std::nullopt;
}

} // namespace brindlet::ColorText
