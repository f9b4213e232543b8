#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace brindlet {

// The location, web address and notes of an event or reminder, and how the form's place and
// notes fields show them and fold them back.
struct ItemText {
    // The two texts the form shows.
    struct Fields {
        QString location;
        QString notes;
        friend bool operator==(const Fields&, const Fields&) = default;
    };

    std::optional<QString> location; // events only
    std::optional<QUrl> url;
    std::optional<QString> notes;

    Fields fields(bool hasLocationField) const;
    // The text to store, given the form's place text (absent without a place field) and notes.
    ItemText saving(const std::optional<QString>& location, const QString& notes) const;
    // The address a text consists of when it is exactly one web address.
    static std::optional<QUrl> loneWebAddress(const QString& text);

    // What a notes field shows of the notes: all of them when no line is longer than
    // `lineLimit` (a long line takes long to lay out) and all are no longer than `limit`, else
    // their start, ended at a line's end or a space near where it has to end.
    struct NotesShown {
        QString text;
        bool whole = true;
    };
    static NotesShown shownNotes(const QString& notes, qsizetype lineLimit, qsizetype limit);

    friend bool operator==(const ItemText&, const ItemText&) = default;

private:
    struct Shown {
        bool inLocation = false;
        bool inNotes = false;
    };
    Shown urlShown(bool hasLocationField) const;
};

} // namespace brindlet
