/*
 * Carries paths between the bytes of system calls, QString text and file URLs. `decode` walks the
 * bytes with `sequenceAt` and turns those outside well-formed UTF-8 into lone low surrogates;
 * `encode` finds these again with `isEscape`. `url`, `fromUrl` and `canonical` build on that pair,
 * while `readable` and `restored` work on the text alone. Nothing here keeps state between calls.
 */
#include "platform/Files/NativePath.h"

#include <QUtf8StringView>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace brindlet::NativePath {

namespace {

constexpr char16_t escapedFirst = 0xDC80;
constexpr char16_t escapedLast = 0xDCFF;

// A low surrogate that no high one comes before: one that stands for a byte.
bool isEscape(const QString& text, qsizetype at) {
    // The unit before decides, because a valid pair can end in the same range: U+1F480 is D83D
    // DC80, and its second half must not become the byte 80.
    const char16_t unit = text.at(at).unicode();
    return unit >= escapedFirst && unit <= escapedLast && (at == 0 || !text.at(at - 1).isHighSurrogate());
}

bool hasEscape(const QString& text) {
    for (qsizetype at = 0; at < text.size(); ++at)
        if (isEscape(text, at))
            return true;
    return false;
}

// The length of the well-formed UTF-8 sequence at `at`, 0 when there is none.
qsizetype sequenceAt(QByteArrayView bytes, qsizetype at) {
    // `at` must lie inside the bytes. The second byte's range narrows after E0, ED, F0 and F4, so
    // the overlong E0 80 80 yields 0.
    const uchar lead = uchar(bytes[at]);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F; // no encoded surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (qsizetype next = 1; next < length; ++next) {
        const uchar byte = uchar(bytes[at + next]);
        if (byte < (next == 1 ? low : 0x80) || byte > (next == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

} // namespace

std::expected<QByteArray, std::error_code> encode(const QString& path) {
    if (path.isEmpty())
        return std::unexpected(std::error_code(ENOENT, std::system_category()));
    if (!hasEscape(path))
        return path.toUtf8();
    QByteArray bytes;
    bytes.reserve(path.size() * 3);
    qsizetype run = 0;
    for (qsizetype at = 0; at < path.size(); ++at) {
        if (!isEscape(path, at))
            continue;
        // Converting the run before the escape in one piece keeps surrogate pairs together; an
        // escape U+DCE9 then adds the single byte E9.
        bytes += QStringView(path).mid(run, at - run).toUtf8();
        bytes += char(path.at(at).unicode() - 0xDC00);
        run = at + 1;
    }
    bytes += QStringView(path).mid(run).toUtf8();
    return bytes;
}

QString decode(QByteArrayView bytes) {
    if (QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8())
        return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    qsizetype run = 0;
    // A failure skips one byte only, so a cut-off E2 82 at the end becomes U+DCE2 U+DC82. A
    // failing byte is at least 80, as lower ones are sequences of length 1, so its escape falls in
    // the range `isEscape` tests.
    for (qsizetype at = 0; at < bytes.size();) {
        if (const qsizetype length = sequenceAt(bytes, at)) {
            at += length;
            continue;
        }
        text += QString::fromUtf8(bytes.sliced(run, at - run));
        text += QChar(char16_t(0xDC00 + uchar(bytes[at])));
        run = ++at;
    }
    text += QString::fromUtf8(bytes.sliced(run));
    return text;
}

QString readable(const QString& path) {
    if (!hasEscape(path))
        return path;
    QString text = path;
    // One unit replaces one unit, so positions in the shown text and the name agree; `restored`
    // depends on that.
    for (qsizetype at = 0; at < text.size(); ++at)
        if (isEscape(path, at))
            text[at] = QChar::ReplacementCharacter;
    return text;
}

QString restored(const QString& name, const QString& edited) {
    const QString shown = readable(name);
    if (shown == name || shown.size() != name.size())
        return edited;
    if (edited == shown)
        return name;
    const qsizetype limit = std::min(shown.size(), edited.size());
    qsizetype head = 0;
    while (head < limit && shown.at(head) == edited.at(head))
        ++head;
    qsizetype tail = 0;
    // The tail stops where the head ended, so no unit counts twice. With the name "a", U+DCE9,
    // ".txt" and its "a" edited to "b", the head is 0 and the tail 5: "b" is followed by the
    // name's own last five units, the escape among them.
    while (tail < limit - head && shown.at(shown.size() - 1 - tail) == edited.at(edited.size() - 1 - tail))
        ++tail;
    return name.left(head) + edited.mid(head, edited.size() - head - tail) + name.right(tail);
}

QUrl url(const QString& path) {
    const auto bytes = encode(path);
    if (!bytes || !hasEscape(path))
        return QUrl::fromLocalFile(path);
    // "/" stays a separator; everything else outside the unreserved set is escaped byte by byte.
    return QUrl::fromEncoded("file://" + bytes->toPercentEncoding("/"), QUrl::StrictMode);
}

QString fromUrl(const QUrl& url) {
    if (!url.isLocalFile() || !url.host().isEmpty())
        return url.toLocalFile();
    // The fully encoded path is plain ASCII, so %E9 reaches `decode` as the byte E9 instead of
    // being read as UTF-8 first.
    return decode(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QByteArray parentOf(const QByteArray& path) {
    // "/a" and "/" both give "/", and a bare name gives ".", so repeated calls settle on a fixed
    // path.
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

std::optional<QString> canonical(const QString& path) {
    const auto bytes = encode(path);
    if (!bytes)
        return std::nullopt;
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(bytes->constData(), nullptr),
                                                               &std::free);
    if (!resolved)
        return std::nullopt;
    return decode(resolved.get());
}

} // namespace brindlet::NativePath
