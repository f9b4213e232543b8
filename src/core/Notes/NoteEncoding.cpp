/*
 * Finds the encoding of a note's bytes by trying decoders from the strictest to one that accepts
 * any byte, and turns text back into bytes of a given encoding. decode() always yields a text,
 * together with the encoding that encode() needs to write it again. encode() gives nothing when a
 * conversion fails, so the caller learns of it instead of getting bytes with replaced characters.
 */
#include "core/Notes/NoteEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace brindlet {

namespace {

constexpr char16_t undefined = 0xFFFF;
constexpr qsizetype repairBytes = 3000;
constexpr qsizetype repairFew = 3;
constexpr qsizetype repairPerBytes = 1000;

// 0x80...0x9F of Windows-1252; the five holes decode to nothing.
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC, undefined, 0x201A,    0x0192, 0x201E,    0x2026,    0x2020, 0x2021,    0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152,    undefined, 0x017D, undefined, undefined, 0x2018, 0x2019,    0x201C, 0x201D, 0x2022,
    0x2013, 0x2014,    0x02DC,    0x2122, 0x0161,    0x203A,    0x0153, undefined, 0x017E, 0x0178};

const QByteArray utf8Mark("\xEF\xBB\xBF");

// Stateless makes an unfinished sequence at the end an error; otherwise the decoder would hold it
// back and wait for more input.
std::optional<QString> strict(QStringConverter::Encoding encoding, QByteArrayView bytes,
                              QStringConverter::Flags flags = QStringConverter::Flag::Stateless) {
    QStringDecoder decoder(encoding, flags);
    // decoder(bytes) is lazy and the conversion to QString does the work, so hasError() has a
    // meaning only after this line. Keeping the result as auto would break the check.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> windows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = uchar(bytes.at(i));
        // Outside 0x80 to 0x9F the byte is its own code point, as in Latin-1. Within it, 0x80
        // gives U+20AC, while a hole such as 0x81 rejects the whole input.
        char16_t unit = byte;
        if (byte >= 0x80 && byte <= 0x9F) {
            unit = windows1252High[byte - 0x80];
            if (unit == undefined)
                return std::nullopt;
        }
        text[i] = QChar(unit);
    }
    return text;
}

std::optional<QByteArray> toWindows1252(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            bytes[i] = char(unit);
            continue;
        }
        const auto found = std::find(windows1252High.begin(), windows1252High.end(), unit);
        // U+FFFF in the text would match a hole of the table and come out as byte 0x81, so it is
        // refused by itself.
        if (unit == undefined || found == windows1252High.end())
            return std::nullopt;
        // The table index gives the byte: U+2026 stands at index 5 and becomes 0x85.
        bytes[i] = char(0x80 + (found - windows1252High.begin()));
    }
    return bytes;
}

std::optional<QByteArray> strictEncode(QStringConverter::Encoding encoding, const QString& text) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

// The flag is read from the bytes because strict() has already dropped the mark from the text.
NoteEncoding::Decoded decodedUtf8(QString text, const QByteArray& bytes) {
    return {std::move(text), {NoteEncoding::Kind::utf8, bytes.startsWith(utf8Mark)}};
}

} // namespace

NoteEncoding::Decoded NoteEncoding::decode(const QByteArray& bytes, bool cut) {
    // The mark is already taken off; a second one belongs to the text.
    const QStringConverter::Flags keepMark =
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    // No valid UTF-8 contains 0xFF or 0xFE, so a file with a UTF-16 mark cannot be taken for UTF-8
    // here. Empty input ends here too, as UTF-8 without a mark.
    if (auto text = strict(QStringConverter::Utf8, bytes))
        return decodedUtf8(*text, bytes);
    if (bytes.startsWith("\xFF\xFE")) {
        if (auto text = strict(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2), keepMark))
            return {*text, {Kind::utf16LittleEndian, false}};
    } else if (bytes.startsWith("\xFE\xFF")) {
        if (auto text = strict(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2), keepMark))
            return {*text, {Kind::utf16BigEndian, false}};
    }
    // A UTF-8 character has at most four bytes, so a cut leaves at most three of an unfinished
    // one. With E2 82 at the end, dropping one byte still fails and dropping two succeeds. This is
    // tried only for a cut read, since elsewhere it would hide lost bytes.
    if (cut && bytes.size() >= 4) {
        for (qsizetype drop = 1; drop <= 3; ++drop)
            if (auto text = strict(QStringConverter::Utf8, QByteArrayView(bytes).chopped(drop)))
                return decodedUtf8(*text, bytes);
    }
    const QString repaired = QString::fromUtf8(bytes);
    qsizetype replaced = 0;
    bool beyondAscii = false;
    for (const QChar c : repaired) {
        if (c == QChar::ReplacementCharacter)
            ++replaced;
        else if (c.unicode() >= 0x80)
            beyondAscii = true;
    }
    // Below 3000 bytes three replacement characters are allowed, then one per 1000 bytes: 5500
    // bytes allow 5. At least one other non-ASCII character must have decoded as well; "caf"
    // followed by byte E9 has none and goes on to Windows-1252, which reads it as "café".
    const qsizetype allowance = bytes.size() < repairBytes ? repairFew : bytes.size() / repairPerBytes;
    if (replaced <= allowance && beyondAscii)
        return decodedUtf8(bytes.startsWith(utf8Mark) ? repaired.mid(1) : repaired, bytes);
    if (auto text = windows1252(bytes))
        return {*text, {Kind::windows1252, false}};
    // Reached when a byte falls in a Windows-1252 hole. Latin-1 maps each byte to the code point
    // of the same value and cannot fail.
    return {QString::fromLatin1(bytes), {Kind::latin1, false}};
}

std::optional<QByteArray> NoteEncoding::encode(const QString& text) const {
    switch (kind) {
    case Kind::utf8: {
        auto bytes = strictEncode(QStringConverter::Utf8, text);
        if (bytes && byteOrderMark)
            bytes->prepend(utf8Mark);
        return bytes;
    }
    case Kind::utf16LittleEndian:
        // The encoder adds no mark itself. Without one, decode() would not try UTF-16 when the
        // file is read again.
        if (auto bytes = strictEncode(QStringConverter::Utf16LE, text))
            return QByteArray("\xFF\xFE") + *bytes;
        return std::nullopt;
    case Kind::utf16BigEndian:
        if (auto bytes = strictEncode(QStringConverter::Utf16BE, text))
            return QByteArray("\xFE\xFF") + *bytes;
        return std::nullopt;
    case Kind::windows1252:
        return toWindows1252(text);
    case Kind::latin1:
        // toLatin1() reports no failure, so characters above 0xFF have to be caught first.
        for (const QChar c : text)
            if (c.unicode() > 0xFF)
                return std::nullopt;
        return text.toLatin1();
    }
    return std::nullopt;
}

} // namespace brindlet
