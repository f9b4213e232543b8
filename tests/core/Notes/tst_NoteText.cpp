/*
 * Drives the NoteText functions from tables: Qt Test runs each test slot once per row added by the
 * slot of the same name ending in _data, and the test fetches that row's columns by name. The
 * first half turns a note's text into a title, a preview and plain text. The second half turns
 * dates into labels and file names, titles into file names, and decides which names count as
 * notes. The current time, time zone and locale are passed in as arguments, so the results do not
 * depend on the machine's own settings.
 */
#include "TestRegistry.h"

#include "core/Notes/NoteText.h"

#include <QTest>

using namespace brindlet;

class TestNoteText : public QObject {
    Q_OBJECT

private slots:
    // The expected title is the first line with text left once its Markdown is gone. Blank lines,
    // a rule and a task without text are passed over, and "New Note" stands in when nothing is
    // left.
    void title_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // Plain literals fit the QString columns because QTestData stores a const char* as a
        // QString there. Values of other types must match the column's type exactly.
        QTest::newRow("empty") << ""
                               << "New Note";
        QTest::newRow("heading after blanks") << "\n\n# Hello **world**\nMore"
                                              << "Hello world";
        QTest::newRow("rule skipped") << "---\nText"
                                      << "Text";
        // 250 characters are cut to 200, with no ellipsis added.
        QTest::newRow("long line") << QString(250, QLatin1Char('x')) << QString(200, QLatin1Char('x'));
        QTest::newRow("empty task") << "- [ ] \nNext"
                                    << "Next";
        QTest::newRow("crlf and separators") << "\r\n\u2028Line"
                                             << "Line";
    }
    void title() {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QCOMPARE(NoteText::title(text), title);
    }

    // The title's line is left out and the remaining lines are joined by one space, so "# T", "A"
    // and "B" with blank lines between give "A B".
    void preview_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("preview");
        QTest::newRow("joined") << "# T\n\nA\n\nB" << 240 << "A B";
        QTest::newRow("title only") << "# T" << 240 << "";
        // The limit of 10 is reached inside the 50 y's, so the line with Z adds nothing.
        QTest::newRow("cut") << "T\n" + QString(50, QLatin1Char('y')) + "\nZ" << 10
                             << QString(10, QLatin1Char('y'));
    }
    void preview() {
        QFETCH(QString, text);
        QFETCH(int, maxLength);
        QFETCH(QString, preview);
        QCOMPARE(NoteText::preview(text, maxLength), preview);
    }

    void plainText_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("plain");
        QTest::newRow("task") << "- [x] Done"
                              << "Done";
        QTest::newRow("quote") << "> quote"
                               << "quote";
        QTest::newRow("link and code") << "[link](u) and `code`"
                                       << "link and code";
        QTest::newRow("ordered bold") << "1. **b**"
                                      << "b";
        // The language after the fence goes too, so the whole line comes out empty.
        QTest::newRow("fence") << "```swift"
                               << "";
        QTest::newRow("indented") << "    indented"
                                  << "indented";
        // Pipes alone do not make a table: without a delimiter row below, the text stays as it is.
        // With one, as in the next row, the cells are joined by spaces and the delimiter row
        // vanishes.
        QTest::newRow("lone pipe row") << "| a | b |"
                                       << "| a | b |";
        QTest::newRow("table row") << "| a | b |\n|---|---|"
                                   << "a b";
    }
    void plainText() {
        QFETCH(QString, line);
        QFETCH(QString, plain);
        QCOMPARE(NoteText::plainText(line), plain);
    }

    void friendlyDate_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QString>("label");
        // "now" is 14:30 on Wednesday 10 June 2026 in Berlin; every date is at 09:05.
        QTest::newRow("en today") << "en_US" << 0 << "9:05\u202fAM";
        QTest::newRow("en yesterday") << "en_US" << 1 << "yesterday";
        // Three days before Wednesday 10 June is Sunday 7 June, near enough for a weekday name.
        QTest::newRow("en weekday") << "en_US" << 3 << "Sunday";
        // Seven days back is a Wednesday again, the same name as today, so the short date is
        // expected.
        QTest::newRow("en week ago") << "en_US" << 7 << "6/3/26";
        // A negative count lies ahead of now: 11 June gets the short date, not a weekday.
        QTest::newRow("en later day") << "en_US" << -1 << "6/11/26";
        QTest::newRow("de today") << "de_DE" << 0 << "09:05";
        QTest::newRow("de yesterday") << "de_DE" << 1 << "gestern";
        QTest::newRow("de weekday") << "de_DE" << 3 << "Sonntag";
        QTest::newRow("de week ago") << "de_DE" << 7 << "03.06.26";
    }
    void friendlyDate() {
        QFETCH(int, daysAgo);
        QFETCH(QString, locale);
        QFETCH(QString, label);
        const QTimeZone berlin("Europe/Berlin");
        const QDateTime now(QDate(2026, 6, 10), QTime(14, 30), berlin);
        const QDateTime date(QDate(2026, 6, 10).addDays(-daysAgo), QTime(9, 5), berlin);
        // Both times go in as UTC, so the function has to convert them with the zone it is given:
        // 09:05 in Berlin is 07:05 UTC in June. The string is not const because replace() edits it
        // in place.
        QString shown = NoteText::friendlyDate(date.toUTC(), now.toUTC(), berlin, QLocale(locale));
        // ICU versions differ in the space before AM.
        QCOMPARE(shown.replace(QChar(0x202f), QLatin1Char(' ')),
                 label.replace(QChar(0x202f), QLatin1Char(' ')));
    }

    void newNoteName_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("name");
        const QTimeZone utc = QTimeZone::utc();
        // Each part is padded with zeros, which makes the names sort by date when sorted as text.
        QTest::newRow("padded") << QDateTime(QDate(2025, 1, 1), QTime(0, 5), utc) << "2025-01-01 00.05.md";
        QTest::newRow("march") << QDateTime(QDate(2024, 3, 5), QTime(9, 7), utc) << "2024-03-05 09.07.md";
    }
    void newNoteName() {
        QFETCH(QDateTime, date);
        QFETCH(QString, name);
        QCOMPARE(NoteText::newNoteName(date, QTimeZone::utc()), name);
    }

    void fileName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("separators") << "a/b:c"
                                    << "a-b-c.md";
        // Leading dots must go, since isNoteFile() turns down a name such as ".x.md".
        QTest::newRow("hidden") << "...hidden"
                                << "hidden.md";
        QTest::newRow("empty") << ""
                               << "New Note.md";
        QTest::newRow("spaces") << "   "
                                << "New Note.md";
        // The tab becomes a space, and the control character and line break between b and c leave
        // a single space together.
        QTest::newRow("controls and tab") << "a\tb\x01\nc"
                                          << "a b c.md";
        QTest::newRow("300 characters")
            << QString(300, QLatin1Char('n')) << QString(100, QLatin1Char('n')) + ".md";
        // Here bytes set the limit, not characters: U+20AC takes three bytes in UTF-8, so 80 of
        // them make 240 bytes, and 243 with ".md". The 100 characters allowed above would make
        // 300, more than the 255 bytes many file systems accept for a name.
        QTest::newRow("three-byte characters")
            << QString(100, QChar(0x20AC)) << QString(80, QChar(0x20AC)) + ".md";
    }
    void fileName() {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(NoteText::fileName(title, "md"), name);
    }

    void isNoteFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("note");
        QTest::newRow("MD") << "A.MD" << true;
        QTest::newRow("markdown") << "b.markdown" << true;
        QTest::newRow("txt") << "c.txt" << true;
        // The leading dot outweighs the known extension.
        QTest::newRow("hidden") << ".x.md" << false;
        QTest::newRow("rtf") << "d.rtf" << false;
        QTest::newRow("none") << "e" << false;
    }
    void isNoteFile() {
        QFETCH(QString, name);
        QFETCH(bool, note);
        QCOMPARE(NoteText::isNoteFile(name), note);
    }
};

// Q_OBJECT is used in a .cpp here, so the .moc include below has to follow the class it describes.
BRINDLET_TEST(TestNoteText)
#include "tst_NoteText.moc"
