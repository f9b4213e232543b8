#include "app/Notes/WelcomeNote.h"

#include "app/Notes/NoteLanguages.h"
#include "core/Text/UserCharacters.h"

#include <QStringList>

namespace brindlet::WelcomeNote {

namespace {

constexpr const char* context = "WelcomeNote";

//: Notes: the title (and file name) of the welcome note made on first launch
const char* const titleText = QT_TRANSLATE_NOOP("WelcomeNote", "Welcome to Notes");
//: Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts
const char* const stayText = QT_TRANSLATE_NOOP("WelcomeNote", "Checked items stay where they are");
//: Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts
const char* const clickText = QT_TRANSLATE_NOOP("WelcomeNote", "Click a box to check it");

// The lines of the welcome note that are text, in order.
const char* const lineTexts[] = {
    //: Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts
    QT_TRANSLATE_NOOP("WelcomeNote",
                      "Notes are plain Markdown files, one per note, so any other app can open them too."),
    //: Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts
    QT_TRANSLATE_NOOP("WelcomeNote", "The basics"),
    //: Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts
    QT_TRANSLATE_NOOP("WelcomeNote",
                      "Type `#` and a space at the start of a line for a title, `##` for a heading."),
    //: Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts
    QT_TRANSLATE_NOOP("WelcomeNote", "**Bold** with Ctrl+B, *italic* with Ctrl+I, ~~strikethrough~~ with "
                                     "Ctrl+Shift+X, `code` with Ctrl+E."),
    //: Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts
    QT_TRANSLATE_NOOP("WelcomeNote",
                      "Lists continue when you press Enter; Tab nests an item, Shift+Tab moves it back out."),
    //: Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts
    QT_TRANSLATE_NOOP("WelcomeNote", "Checklists"),
    //: Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts
    QT_TRANSLATE_NOOP("WelcomeNote", "Like this one"),
    //: Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts
    QT_TRANSLATE_NOOP("WelcomeNote", "Tables"),
    //: Notes: a heading in the welcome note’s table of shortcuts
    QT_TRANSLATE_NOOP("WelcomeNote", "Shortcut"),
    //: Notes: a heading in the welcome note’s table of shortcuts (what a shortcut does)
    QT_TRANSLATE_NOOP("WelcomeNote", "Does"),
    //: Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts
    QT_TRANSLATE_NOOP("WelcomeNote", "Ctrl+N"),
    //: Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts
    QT_TRANSLATE_NOOP("WelcomeNote", "New note"),
    //: Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts
    QT_TRANSLATE_NOOP("WelcomeNote", "Ctrl+F"),
    //: Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts
    QT_TRANSLATE_NOOP("WelcomeNote", "Find in the note"),
    //: Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts
    QT_TRANSLATE_NOOP("WelcomeNote",
                      "Your notes live in a folder you can choose in Settings, for example a synced folder."),
};
enum Line {
    intro,
    basics,
    titles,
    marks,
    lists,
    checklists,
    likeThis,
    tables,
    shortcut,
    does,
    newKeys,
    newNote,
    findKeys,
    find,
    folder
};

// The one checklist line of the first version, in the languages it shipped in.
QString movedDownLine(const QString& code) {
    if (code == QLatin1String("en"))
        return QStringLiteral("Checked items move below the open ones");
    if (code == QLatin1String("nl"))
        return QStringLiteral("Afgevinkte onderdelen schuiven naar onderen");
    if (code == QLatin1String("de"))
        return QStringLiteral("Abgehakte Einträge wandern unter die offenen");
    return {};
}

QString dashes(const QString& header) {
    return QString(std::max<qsizetype>(3, UserCharacters::count(header)), QLatin1Char('-'));
}

} // namespace

QString title(const NoteLanguages& languages, const QString& code) {
    return languages.translate(code, context, titleText);
}

QString text(const NoteLanguages& languages, const QString& code) {
    const auto t = [&](const char* source) { return languages.translate(code, context, source); };
    const auto line = [&](Line which) { return t(lineTexts[which]); };
    const QString shortcutHeader = line(shortcut);
    const auto row = [&](Line keys, Line action) {
        const QString keyText = line(keys);
        const qsizetype pad = UserCharacters::count(shortcutHeader) - UserCharacters::count(keyText);
        return QStringLiteral("| ") + keyText + QString(std::max<qsizetype>(0, pad), QLatin1Char(' ')) +
               QStringLiteral(" | ") + line(action) + QStringLiteral(" |");
    };
    const QStringList lines = {
        QStringLiteral("# ") + title(languages, code),
        QString(),
        line(intro),
        QString(),
        QStringLiteral("## ") + line(basics),
        QStringLiteral("- ") + line(titles),
        QStringLiteral("- ") + line(marks),
        QStringLiteral("- ") + line(lists),
        QString(),
        QStringLiteral("## ") + line(checklists),
        QStringLiteral("- [ ] ") + t(clickText),
        QStringLiteral("- [ ] ") + t(stayText),
        QStringLiteral("- [x] ") + line(likeThis),
        QString(),
        QStringLiteral("## ") + line(tables),
        QStringLiteral("| ") + shortcutHeader + QStringLiteral(" | ") + line(does) + QStringLiteral(" |"),
        QStringLiteral("| ") + dashes(shortcutHeader) + QStringLiteral(" | ") + dashes(line(does)) +
            QStringLiteral(" |"),
        row(newKeys, newNote),
        row(findKeys, find),
        QString(),
        QStringLiteral("> ") + line(folder),
    };
    return lines.join(QLatin1Char('\n'));
}

QList<Version> versions(const NoteLanguages& languages) {
    QList<Version> known;
    const QStringList codes = languages.localizations();
    for (const QString& code : codes) {
        const Version current{title(languages, code), text(languages, code)};
        known.append(current);
        if (const QString earlier = movedDownLine(code); !earlier.isEmpty()) {
            QString first = current.text;
            first.replace(languages.translate(code, context, stayText), earlier);
            known.append({current.title, first});
        }
    }
    if (codes.contains(QLatin1String("en"))) {
        QString earliest = text(languages, QStringLiteral("en"));
        earliest.replace(QString::fromUtf8(clickText), QStringLiteral("Click a box to tick it"));
        earliest.replace(QString::fromUtf8(stayText),
                         QStringLiteral("Ticked items move below the open ones"));
        known.append({title(languages, QStringLiteral("en")), earliest});
    }
    return known;
}

} // namespace brindlet::WelcomeNote
