#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace brindlet {

// The text encoding of a note file, kept so that a save writes the file the way it was read. A
// UTF-8 byte-order mark and UTF-16's byte order are part of it; the mark never enters the text.
struct NoteEncoding {
    enum class Kind { utf8, utf16LittleEndian, utf16BigEndian, windows1252, latin1 };

    struct Decoded;

    Kind kind = Kind::utf8;
    bool byteOrderMark = false; // UTF-8 only; UTF-16 is always written with its mark

    static NoteEncoding utf8() { return {}; }

    // Strict UTF-8, UTF-16 with its mark, UTF-8 cut short (when `cut`), lightly damaged UTF-8,
    // Windows-1252, else Latin-1: the first that fits.
    static Decoded decode(const QByteArray& bytes, bool cut);
    // Nothing when the encoding cannot hold the text.
    std::optional<QByteArray> encode(const QString& text) const;

    friend bool operator==(const NoteEncoding&, const NoteEncoding&) = default;
};

struct NoteEncoding::Decoded {
    QString text;
    NoteEncoding encoding;
};

} // namespace brindlet
