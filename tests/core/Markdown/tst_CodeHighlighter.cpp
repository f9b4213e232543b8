/*
 * Checks which stretches of source code the highlighter marks, and as what, for a range of
 * languages. Each table row goes through described(), which turns the highlights into one line
 * such as "keyword(0,3)", with start and length, so a wrong token, place or order shows up in a
 * plain string comparison. Two further tests cover the size of the keyword table and the rule that
 * highlights come in order without overlapping.
 */
#include "TestRegistry.h"

#include "core/Markdown/CodeHighlighter.h"

#include <QTest>

using namespace brindlet;
using namespace brindlet::CodeHighlighter;

namespace {

// The names are indexed by the numeric value of the token, so their order must match the order of
// the enum; a new token needs a name here as well.
QString described(const QString& code, const QString& language) {
    static const char* names[] = {"keyword", "string", "number", "comment", "type", "tag"};
    QStringList parts;
    for (const Highlight& h : highlights(code, language))
        parts.append(QStringLiteral("%1(%2,%3)")
                         .arg(QLatin1String(names[int(h.token)]))
                         .arg(h.range.location)
                         .arg(h.range.length));
    return parts.join(u' ');
}

} // namespace

class TestCodeHighlighter : public QObject {
    Q_OBJECT

private slots:
    void highlights_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        // Offsets count from 0 and the length follows: "42" starts at 8, and the comment runs from
        // 11 to the end of the text, 9 characters.
        QTest::newRow("swift line") << "let x = 42 // answer"
                                    << "swift"
                                    << "keyword(0,3) number(8,2) comment(11,9)";
        // The first word of the language label decides, in any letter case, and the rest is
        // ignored. SQL keywords match in any case as well.
        QTest::newRow("sql any case") << "SELECT * from t"
                                      << "SQL extra"
                                      << "keyword(0,6) keyword(9,4)";
        // The same code as above, but Python keywords are case-sensitive: "SELECT" is no keyword
        // there, and its capital makes it a type.
        QTest::newRow("python type") << "SELECT * from t"
                                     << "python"
                                     << "type(0,6) keyword(9,4)";
        QTest::newRow("hash python") << "# note"
                                     << "python"
                                     << "comment(0,6)";
        // Without a language "#" still starts a comment. For a named language it depends on that
        // language, as the Swift row shows.
        QTest::newRow("hash no language") << "# note"
                                          << ""
                                          << "comment(0,6)";
        QTest::newRow("hash swift") << "# note"
                                    << "swift"
                                    << "";
        QTest::newRow("dashes sql") << "a -- b"
                                    << "sql"
                                    << "comment(2,4)";
        QTest::newRow("dashes lua") << "a -- b"
                                    << "lua"
                                    << "comment(2,4)";
        QTest::newRow("dashes go") << "a -- b"
                                   << "go"
                                   << "";
        // An unclosed quote ends with its line, and the line feed counts as part of the string:
        // the quote, three letters and the line feed make 5.
        QTest::newRow("string to line feed") << "\"abc\nx"
                                             << "js"
                                             << "string(0,5)";
        // Backtick strings go on past a line feed until their closing mark.
        QTest::newRow("backtick spans lines") << "`a\nb` c"
                                              << "js"
                                              << "string(0,5)";
        // The backslash shields the quote after it, so the string ends at the third quote mark, 6
        // characters in all.
        QTest::newRow("escaped quote") << "'a\\'b' c"
                                       << "js"
                                       << "string(0,6)";
        // A string or block comment that is never closed reaches to the end of the text, as this
        // row and the next show.
        QTest::newRow("open string") << "\"abc"
                                     << "js"
                                     << "string(0,4)";
        QTest::newRow("block comment open") << "/* x"
                                            << "c"
                                            << "comment(0,4)";
        QTest::newRow("empty block comment") << "/**/ int"
                                             << "c"
                                             << "comment(0,4) keyword(5,3)";
        QTest::newRow("slash star slash") << "/*/ x */"
                                          << "c"
                                          << "comment(0,8)";
        QTest::newRow("tags") << "<b>bold</b>"
                              << "html"
                              << "tag(0,3) tag(7,4)";
        // Markup has rules of its own: "//" starts no comment, which matters for addresses in
        // plain text, and in the next row a backtick opens no string while double quotes do.
        QTest::newRow("no line comment in markup") << "a // b"
                                                   << "html"
                                                   << "";
        QTest::newRow("markup string") << "<a> \"x\" `y`"
                                       << "xml"
                                       << "tag(0,3) string(4,3)";
        QTest::newRow("unclosed tag") << "<a"
                                      << "svg"
                                      << "tag(0,2)";
        // A digit inside a word starts no number.
        QTest::newRow("word with digit") << "x1"
                                         << "swift"
                                         << "";
        // A hex prefix, a fraction with an exponent and digit separators each stay within a single
        // number.
        QTest::newRow("numbers") << "0x1F 1.5e3 10_000"
                                 << "go"
                                 << "number(0,4) number(5,5) number(11,6)";
        QTest::newRow("type in swift") << "Foo"
                                       << "swift"
                                       << "type(0,3)";
        // Capitalised words count as types only where the language has a keyword set. Haskell has
        // none here, so the text stays plain.
        QTest::newRow("plain without keyword set") << "Foo"
                                                   << "haskell"
                                                   << "";
        // Keywords are looked up before the capital is considered, otherwise "True" would become a
        // type.
        QTest::newRow("True is a keyword") << "True"
                                           << "python"
                                           << "keyword(0,4)";
        QTest::newRow("java has c and js words") << "int yield"
                                                 << "java"
                                                 << "keyword(0,3) keyword(4,5)";
        QTest::newRow("ruby end") << "end"
                                  << "Ruby"
                                  << "keyword(0,3)";
        // The counterpart of the SQL row: in Swift "Select" does not match a keyword regardless of
        // case, so the capital decides.
        QTest::newRow("sql only matches any case") << "Select"
                                                   << "swift"
                                                   << "type(0,6)";
    }
    void highlights() {
        QFETCH(QString, code);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        QCOMPARE(described(code, language), expected);
    }

    // Exact counts catch a word lost or added by accident. Whoever changes a keyword list on
    // purpose has to change the number here too; a name that is missing from the table counts as 0
    // and fails.
    void keywordTable() {
        const auto& table = keywords();
        QCOMPARE(table.size(), 25);
        const QList<std::pair<const char*, int>> sizes{
            {"swift", 50}, {"js", 41},  {"tsx", 41},  {"python", 35}, {"go", 26},  {"rust", 32}, {"zsh", 18},
            {"sql", 33},   {"c++", 40}, {"java", 65}, {"kotlin", 43}, {"php", 42}, {"ruby", 38}};
        for (const auto& [name, size] : sizes)
            QCOMPARE(table.value(QString::fromLatin1(name)).size(), size);
    }

    void neverOverlaps() {
        // The sample puts "//" inside a string, two kinds of comment and a number side by side,
        // the places where two rules could claim the same characters.
        const QString code = QStringLiteral("func f() { let s = \"a // b\" /* c */ return 1.0 } // end\n# x");
        qsizetype end = 0;
        // The qualified name is needed: inside the class, highlights alone would find the test
        // slot of that name and not the function under test.
        for (const Highlight& h : CodeHighlighter::highlights(code, u"swift")) {
            QVERIFY(h.range.location >= end);
            end = h.range.end();
        }
        QVERIFY(end <= code.size());
    }
};

BRINDLET_TEST(TestCodeHighlighter)
#include "tst_CodeHighlighter.moc"
