/*
 * Derives what a clip shows from its stored fields, and turns a clip into JSON and back. keptIn()
 * is the base of isFavorite() and of the list filters in ClipHistory. json() writes optional
 * fields only when they are set; fromJson() refuses a clip without its essential fields but drops
 * or shortens a bad optional one. The concealed flag is not written, so a clip read back is never
 * concealed.
 */
#include "core/Clipboard/Clip.h"

#include "core/Clipboard/ClipHistory.h"
#include "core/Clipboard/ClipList.h"
#include "core/Clipboard/ColorText.h"
#include "core/Text/UserCharacters.h"

#include <QDebug>
#include <QUuid>
#include <cmath>

using namespace Qt::StringLiterals;

namespace brindlet {

namespace {

double seconds(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

// Gives nothing for a missing, non-numeric or non-finite value. Rounding matters because decimal
// fractions are rarely exact: 1.005 * 1000 is 1004.9999999999999, which a plain cast would turn
// into 1004 ms.
std::optional<QDateTime> date(const std::optional<JSONValue>& value) {
    const auto number = value.and_then(&JSONValue::doubleValue);
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    // Qt::UTC, not QTimeZone::utc(): a date in a time zone keeps a private block on the heap, and a
    // long history holds three dates a clip.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*number * 1000.0)), Qt::UTC);
}

bool isLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x0A || u == 0x0B || u == 0x0C || u == 0x0D || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Stored JSON supplies these names, so one that is a path or starts with a dot, such as "../x" or
// ".x", is refused.
bool isAttachmentName(const QString& name) {
    return !name.contains(u'/') && !name.startsWith(u'.') &&
           UserCharacters::fits(name, Clip::attachmentNameLimit);
}

} // namespace

std::optional<QString> Clip::keptIn() const {
    if (!favorited)
        return std::nullopt;
    // The list counts only while favorited is set; a kept clip without a list of its own belongs
    // to the favourites.
    return list.value_or(ClipList::favoritesID);
}

bool Clip::isFavorite() const {
    return keptIn() == ClipList::favoritesID;
}

QList<QUrl> Clip::fileURLs() const {
    const QString text = this->text.toString();
    QList<QUrl> urls;
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        if (end > start)
            urls.append(QUrl::fromLocalFile(text.mid(start, end - start)));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A CR LF pair is one character and not a line feed of its own.
        if (text.at(i) == u'\n' && (i == 0 || text.at(i - 1) != u'\r')) {
            take(i);
            start = i + 1;
        }
    }
    // The last path has no line feed after it. Empty lines give no URL: "/a", an empty line and
    // "/b" yield two URLs.
    take(text.size());
    return urls;
}

QString Clip::preview() const {
    // Cut before splitting, so blank lines and indentation at the start also use up the
    // previewLimit characters.
    const QString head = UserCharacters::prefix(text, previewLimit);
    QStringList pieces;
    QString piece;
    const auto flush = [&] {
        const QString trimmed = piece.trimmed();
        // Blank lines vanish here, and so does the empty piece between the CR and LF of one line
        // end: " a" CR LF "b" becomes "a b".
        if (!trimmed.isEmpty())
            pieces.append(trimmed);
        piece.clear();
    };
    for (const QChar c : head) {
        if (isLineBreak(c))
            flush();
        else
            piece.append(c);
    }
    flush();
    return pieces.join(u' ');
}

std::optional<QList<double>> Clip::swatchColor() const {
    if (isConcealed)
        return std::nullopt;
    // Every UTF-16 unit is at least one UTF-8 byte: a long text is no colour without counting.
    if ((kind == ClipKind::text || kind == ClipKind::richText) && ClipHistory::utf8Length(text) <= 64)
        return ColorText::components(text);
    // A colour needs exactly four components. A short text never gets here, since its reading
    // above is the final answer.
    if (kind == ClipKind::color && color && color->size() == 4)
        return *color;
    return std::nullopt;
}

JSONValue Clip::json() const {
    JSONValue::Object attachmentObject;
    for (auto it = attachments.cbegin(); it != attachments.cend(); ++it)
        attachmentObject.insert(it.key(), it.value());
    JSONValue::Object object{
        {u"id"_s, id},
        {u"kind"_s, rawValue(kind)},
        {u"created"_s, seconds(created)},
        {u"used"_s, seconds(used)},
        {u"text"_s, text.toString()},
        {u"handmade"_s, isHandmade},
        {u"hash"_s, contentHash},
        {u"bytes"_s, double(byteCount)},
        {u"attachments"_s, attachmentObject},
    };
    if (sourceBundleID)
        object.insert(u"source"_s, *sourceBundleID);
    if (sourceName)
        object.insert(u"sourceName"_s, *sourceName);
    if (name)
        object.insert(u"name"_s, *name);
    if (favorited) {
        object.insert(u"favorited"_s, seconds(*favorited));
        // Written only beside favorited, so a clip that is not kept names no list in the JSON.
        if (list)
            object.insert(u"list"_s, *list);
    }
    if (imageSize)
        object.insert(u"imageSize"_s, JSONValue::Array{double(imageSize->width), double(imageSize->height)});
    if (color) {
        JSONValue::Array components;
        for (double component : *color)
            components.append(component);
        object.insert(u"color"_s, components);
    }
    return object;
}

// The id, kind, creation date, text and hash must be present and valid, or the whole clip is
// refused; the remaining fields have a fallback.
std::optional<Clip> Clip::fromJson(const JSONValue& json) {
    if (json.type() != JSONValue::Type::Object)
        return std::nullopt;
    Clip clip;
    const auto id = json[u"id"_s].and_then(&JSONValue::stringValue);
    if (!id || id->isEmpty() || !UserCharacters::fits(*id, idLimit))
        return std::nullopt;
    clip.id = *id;
    const auto kind = json[u"kind"_s].and_then(&JSONValue::stringValue).and_then([](const QString& raw) {
        return enumFromRawValue<ClipKind>(raw);
    });
    if (!kind)
        return std::nullopt;
    clip.kind = *kind;
    const auto created = date(json[u"created"_s]);
    if (!created)
        return std::nullopt;
    clip.created = *created;
    const auto text = json[u"text"_s].and_then(&JSONValue::stringValue);
    if (!text || text->size() > textLimit)
        return std::nullopt;
    clip.text = *text;
    const auto hash = json[u"hash"_s].and_then(&JSONValue::stringValue);
    if (!hash || !UserCharacters::fits(*hash, hashLimit))
        return std::nullopt;
    clip.contentHash = *hash;

    clip.used = date(json[u"used"_s]).value_or(clip.created);
    if (const auto object = json[u"attachments"_s].and_then(&JSONValue::objectValue)) {
        for (auto it = object->cbegin(); it != object->cend(); ++it) {
            const auto file = it.value().stringValue();
            if (file && isAttachmentName(*file))
                clip.attachments.insert(it.key(), *file);
        }
    }
    if (const auto array = json[u"imageSize"_s].and_then(&JSONValue::arrayValue)) {
        QList<qint64> numbers;
        for (const JSONValue& element : *array) {
            if (const auto number = element.intValue())
                numbers.append(*number);
        }
        // Set only when two integers were collected: [640, "x"] yields one and leaves the size
        // unset.
        if (numbers.size() == 2)
            clip.imageSize = PixelSize{numbers[0], numbers[1]};
    }
    if (const auto array = json[u"color"_s].and_then(&JSONValue::arrayValue)) {
        QList<double> numbers;
        for (const JSONValue& element : *array) {
            if (const auto number = element.doubleValue())
                numbers.append(*number);
        }
        if (numbers.size() == 4)
            clip.color = numbers;
    }
    clip.sourceBundleID = json[u"source"_s].and_then(&JSONValue::stringValue);
    clip.sourceName = json[u"sourceName"_s].and_then(&JSONValue::stringValue);
    clip.favorited = date(json[u"favorited"_s]);
    // A bad list id is dropped, not the clip, which then counts as a favourite if favorited is
    // set. Whether the list exists is checked later, by the ClipHistory constructor.
    if (const auto list = json[u"list"_s].and_then(&JSONValue::stringValue);
        list && !list->isEmpty() && UserCharacters::fits(*list, idLimit))
        clip.list = *list;
    // An overlong name is cut to nameLimit, where an overlong id costs the whole clip.
    if (const auto name = json[u"name"_s].and_then(&JSONValue::stringValue))
        clip.name = UserCharacters::prefix(*name, nameLimit);
    clip.isHandmade = json[u"handmade"_s].and_then(&JSONValue::boolValue).value_or(false);
    // A missing size becomes 0, and so does a negative one.
    clip.byteCount = std::max<qint64>(0, json[u"bytes"_s].and_then(&JSONValue::intValue).value_or(0));
    return clip;
}

QDebug operator<<(QDebug debug, const Clip& clip) {
    return debugJSON(debug, "Clip", clip.json());
}

QString Clip::newID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace brindlet
