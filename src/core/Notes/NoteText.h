#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace brindlet {

// The short texts a note shows (title, preview, date label) and the names of note files.
namespace NoteText {

// "New Note": the title of a note without text, and the file name when a title yields none.
QString untitled();

QString title(const QString& text);
QString preview(const QString& text, qsizetype maxLength);
// The text of one line without its Markdown marks.
QString plainText(const QString& line);

// A time today, "yesterday", a weekday in the last week, else a short date; days as `zone` counts them.
QString friendlyDate(const QDateTime& date, const QDateTime& now, const QTimeZone& zone,
                     const QLocale& locale);

// "2024-03-05 09.07.md" for a note made at that minute in `zone`.
QString newNoteName(const QDateTime& date, const QTimeZone& zone);
// A safe file name made from a title: no "/" or ":", no control characters, not hidden, at most
// 245 UTF-8 bytes with its extension (given without its dot).
QString fileName(const QString& title, const QString& extension);
bool isNoteFile(const QString& name);

} // namespace NoteText

} // namespace brindlet
