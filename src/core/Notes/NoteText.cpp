/*
 * Derives a note's title, preview and date label from its content and time, and makes and checks
 * note file names. title() and preview() split the text into lines and send each through
 * plainText(), which strips the Markdown. Every line is parsed as a document of its own, so a line
 * between two code fences is treated like any other line. The preview leaves out the first line
 * that has text, because title() shows it.
 */
#include "core/Notes/NoteText.h"

#include "core/DateFormatters.h"
#include "core/Markdown/InlineMarkdown.h"
#include "core/Markdown/MarkdownDocument.h"
#include "core/Markdown/MarkdownTable.h"
#include "core/Text/UserCharacters.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace brindlet::NoteText {

namespace {

constexpr qsizetype titleLength = 200;
constexpr qsizetype nameLength = 100;
constexpr qsizetype nameBytes = 246;

bool isLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Running i up to text.size() closes the last line when no break follows it. Empty pieces are
// dropped, so CR LF leaves no extra line although it is seen as two breaks.
QStringList lines(const QString& text) {
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isLineBreak(text.at(i))) {
            if (i > start)
                pieces.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

// The category takes in the no-break space and other Unicode spaces, but not the tab, which is a
// control character.
bool isSpace(QChar c) {
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimmedSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text.at(begin)))
        ++begin;
    while (end > begin && isSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Flags the marked positions first and copies the rest afterwards, so marks may overlap or come in
// any order and no removal shifts a later position. With positions 0, 1, 3 and 4 of "**a**"
// marked, "a" remains.
QString withoutMarks(const QString& content) {
    const QList<InlineSpan> spans = InlineMarkdown::spans(content);
    QList<bool> marked(content.size(), false);
    for (const InlineSpan& span : spans)
        for (const TextRange& mark : span.marks)
            for (qsizetype i = mark.location; i < mark.location + mark.length && i < content.size(); ++i)
                marked[i] = true;
    QString kept;
    kept.reserve(content.size());
    for (qsizetype i = 0; i < content.size(); ++i)
        if (!marked.at(i))
            kept.append(content.at(i));
    return kept;
}

DateFormatters::FormatterPointer formatter(const QString& kind, const QLocale& locale,
                                           const QTimeZone& zone) {
    using Style = DateFormatters::Formatter::Style;
    // The kind both identifies the formatter and selects its style; a kind not named below gets
    // the short date.
    return DateFormatters::shared().current(kind, locale, zone, [&kind](DateFormatters::Formatter& made) {
        if (kind == QLatin1String("time"))
            made.setStyles(Style::None, Style::Short);
        else if (kind == QLatin1String("relative"))
            made.setRelativeDateStyle(Style::Medium);
        else if (kind == QLatin1String("weekday"))
            made.setLocalizedFormatFromTemplate(QStringLiteral("EEEE"));
        else
            made.setStyles(Style::Short, Style::None);
    });
}

} // namespace

QString untitled() {
    //: Notes: the title of a note without text (and its file’s name)
    return QCoreApplication::translate("NoteText", "New Note");
}

QString plainText(const QString& line) {
    const MarkdownDocument document(line);
    if (document.lines().isEmpty())
        return {};
    const MarkdownLine& first = document.lines().first();
    switch (first.kind.type) {
    case LineKind::Type::blank:
    case LineKind::Type::rule:
    case LineKind::Type::fence:
        // An empty result makes title() and preview() pass over the line.
        return {};
    case LineKind::Type::table: {
        QStringList kept;
        // Each cell is tested as a row of one cell, so a row made up of delimiter cells ends as an
        // empty text and is passed over as well.
        for (const QString& cell : MarkdownTable::splitRow(document.text(first.range)))
            if (!cell.isEmpty() && !MarkdownTable::isDelimiterRow({cell}))
                kept.append(cell);
        return kept.join(QLatin1Char(' '));
    }
    default:
        break;
    }
    return trimmedSpaces(withoutMarks(document.text(first.contentRange).toString()));
}

QString title(const QString& text) {
    for (const QString& line : lines(text)) {
        const QString plain = plainText(line);
        if (!plain.isEmpty())
            return UserCharacters::prefix(plain, titleLength);
    }
    return untitled();
}

QString preview(const QString& text, qsizetype maxLength) {
    QStringList plain;
    for (const QString& line : lines(text))
        if (QString each = plainText(line); !each.isEmpty())
            plain.append(each);
    QString result;
    // Entry 0 is the line that title() uses, so a note with a single line of text has an empty
    // preview.
    for (qsizetype i = 1; i < plain.size(); ++i) {
        if (i > 1)
            result.append(QLatin1Char(' '));
        result.append(plain.at(i));
        // Stops once the text has reached maxLength, as prefix() would cut off whatever followed.
        if (!UserCharacters::fits(result, maxLength - 1))
            break;
    }
    return UserCharacters::prefix(result, maxLength);
}

// Goes by calendar days in the given zone, not by elapsed hours: a note changed at 23:50 counts as
// yesterday at 00:10.
QString friendlyDate(const QDateTime& date, const QDateTime& now, const QTimeZone& zone,
                     const QLocale& locale) {
    const QDate day = date.toTimeZone(zone).date();
    const QDate today = now.toTimeZone(zone).date();
    if (day == today)
        return formatter(QStringLiteral("time"), locale, zone)->format(date);
    if (!day.isValid() || !today.isValid())
        return formatter(QStringLiteral("short"), locale, zone)->format(date);
    const qint64 days = day.daysTo(today);
    // The relative style gets the day before the system clock's today instead of the date itself,
    // so the label does not depend on how far the caller's now lies from the clock.
    if (days == 1) {
        const QDateTime clock = QDateTime::currentDateTime().toTimeZone(zone);
        QDateTime dayBefore = clock.addDays(-1);
        if (!dayBefore.isValid())
            dayBefore = clock.addSecs(-86400);
        return formatter(QStringLiteral("relative"), locale, zone)->format(dayBefore);
    }
    // Seven days back would show the name of today's weekday, so names end at six. Future dates
    // have a negative count and get the short style.
    if (days >= 2 && days <= 6)
        return formatter(QStringLiteral("weekday"), locale, zone)->format(date);
    return formatter(QStringLiteral("short"), locale, zone)->format(date);
}

QString newNoteName(const QDateTime& date, const QTimeZone& zone) {
    const QDateTime local = date.toTimeZone(zone);
    // An invalid date still gives a usable name, "2000-01-01 00.00.md".
    const QDate day = local.isValid() ? local.date() : QDate(2000, 1, 1);
    const QTime time = local.isValid() ? local.time() : QTime(0, 0);
    return QString::asprintf("%04d-%02d-%02d %02d.%02d.md", day.year(), day.month(), day.day(), time.hour(),
                             time.minute());
}

// Turns a title into a file name: "a/b:c" with the extension md becomes "a-b-c.md". The extension
// is passed without its dot, and a title that leaves nothing falls back to the untitled name.
QString fileName(const QString& title, const QString& extension) {
    QString name;
    name.reserve(title.size());
    for (const QChar c : title) {
        if (c == QLatin1Char('/') || c == QLatin1Char(':'))
            name.append(QLatin1Char('-'));
        else if (isLineBreak(c) || c == QLatin1Char('\t'))
            name.append(QLatin1Char(' '));
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            continue;
        else
            name.append(c);
    }
    // Trimming comes first so that dots behind leading spaces are found too. With a leading dot
    // isNoteFile() would reject the name.
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = UserCharacters::prefix(name, nameLength);
    const qsizetype extensionBytes = extension.toUtf8().size();
    // This limit counts UTF-8 bytes, of which one character can take several. With md the loop
    // runs while the name has 243 bytes or more, so at most 242 + 1 + 2 = 245 remain. Whole user
    // characters are removed, so none is split.
    while (!name.isEmpty() && name.toUtf8().size() + 1 + extensionBytes >= nameBytes)
        name = UserCharacters::prefix(name, UserCharacters::count(name) - 1);
    // Shortening may have left a space at the end.
    name = name.trimmed();
    if (name.isEmpty())
        name = untitled();
    return name + QLatin1Char('.') + extension;
}

bool isNoteFile(const QString& name) {
    if (name.startsWith(QLatin1Char('.')))
        return false;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    // Only the part after the last dot counts, in any case: "Note.MD" is a note and "a.md.bak" is
    // not.
    const QString extension = name.mid(dot + 1).toLower();
    return extension == QLatin1String("md") || extension == QLatin1String("markdown") ||
           extension == QLatin1String("txt");
}

} // namespace brindlet::NoteText
