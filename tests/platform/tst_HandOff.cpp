/*
 * Tests how the Exec line of a desktop entry becomes the commands that open files and links. A
 * line is first split into arguments, then its field codes are filled in from the URLs, which may
 * give one command or several. Other tests read the line from a desktop file and check the
 * in-memory hand-off, which writes down each request.
 */
#include "TestRegistry.h"

#include "platform/HandOff/DesktopExec.h"
#include "platform/HandOff/InMemoryHandOff.h"

#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

class TestHandOff : public QObject {
    Q_OBJECT

private slots:
    void split_data() {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("valid");
        // Field codes pass through the split untouched; commands fills them in later.
        QTest::newRow("plain") << "gedit %U" << QStringList{"gedit", "%U"} << true;
        QTest::newRow("quoted") << "\"/opt/My App/run\" --x \"a b\""
                                << QStringList{"/opt/My App/run", "--x", "a b"} << true;
        // Inside double quotes a backslash is removed before a quote, dollar, backslash or
        // backtick. The dollar then stays plain text, so HOME is not looked up.
        QTest::newRow("escapes") << "sh \"say \\\"\\$HOME\\\" \\\\ \\`\""
                                 << QStringList{"sh", "say \"$HOME\" \\ `"} << true;
        // No shell is involved: semicolon, tilde and pipe are ordinary characters.
        QTest::newRow("shell words stay words")
            << "run ;rm -rf ~ |x" << QStringList{"run", ";rm", "-rf", "~", "|x"} << true;
        // Empty quotes still make an argument, an empty one.
        QTest::newRow("empty quotes") << "app \"\"" << QStringList{"app", ""} << true;
        QTest::newRow("unbalanced") << "app \"open" << QStringList{} << false;
        // The line holds a backslash followed by the letter n, which is not an allowed escape, so
        // the whole line is refused.
        QTest::newRow("bad escape") << "app \"\\n\"" << QStringList{} << false;
        QTest::newRow("nothing") << "   " << QStringList{} << false;
    }

    void split() {
        QFETCH(QString, exec);
        QFETCH(QStringList, arguments);
        QFETCH(bool, valid);
        const std::optional<QStringList> result = DesktopExec::split(exec);
        QCOMPARE(bool(result), valid);
        // A refused line has no arguments to compare, so its empty list in the table is only a
        // filler.
        if (result)
            QCOMPARE(*result, arguments);
    }

    void commands() {
        // One local file and one web address, since the field codes treat them differently.
        const QList<QUrl> two{QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt")),
                              QUrl(QStringLiteral("https://example.org/x"))};
        using Lines = QList<QStringList>;
        QCOMPARE(*DesktopExec::commands(QStringLiteral("ed %U"), two),
                 Lines({{"ed", "file:///tmp/a b.txt", "https://example.org/x"}}));
        // This code takes paths only, so the web address is dropped.
        QCOMPARE(*DesktopExec::commands(QStringLiteral("ed %F"), two), Lines({{"ed", "/tmp/a b.txt"}}));
        // The single-file code gives one command per URL. The web address has no local path, so
        // its argument ends after the equals sign.
        QCOMPARE(*DesktopExec::commands(QStringLiteral("ed --file=%f"), two),
                 Lines({{"ed", "--file=/tmp/a b.txt"}, {"ed", "--file="}}));
        QCOMPARE(*DesktopExec::commands(QStringLiteral("ed %u"), two),
                 Lines({{"ed", "file:///tmp/a b.txt"}, {"ed", "https://example.org/x"}}));
        // Without URLs there is still one command, and the argument that was only a field code
        // disappears.
        QCOMPARE(*DesktopExec::commands(QStringLiteral("ed %f"), {}), Lines({{"ed"}}));
        QCOMPARE(*DesktopExec::commands(QStringLiteral("ed %i --name %c 100%% %k"), {}, QStringLiteral("Ed"),
                                        QStringLiteral("/x/ed.desktop")),
                 Lines({{"ed", "--name", "Ed", "100%", "/x/ed.desktop"}}));
        // No field code means a single command that receives none of the URLs.
        QCOMPARE(*DesktopExec::commands(QStringLiteral("viewer"), two), Lines({{"viewer"}}));
        QCOMPARE(DesktopExec::commands(QStringLiteral("\"broken"), two), std::nullopt);
    }

    void readsTheDesktopEntryGroup() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ed.desktop"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The Exec of another group and the commented one must both be passed over. The name's \s
        // stands for a space, and blanks around the equals sign are not part of the value.
        file.write("[Desktop Action New]\nExec=wrong\n[Desktop Entry]\n# Exec=commented\nName=My\\sEd\n"
                   "Exec = \"/opt/ed\" --new-window %F\n");
        // Closing flushes the text to disk before it is read again by path.
        file.close();
        QCOMPARE(DesktopExec::execOf(path), QStringLiteral("\"/opt/ed\" --new-window %F"));
        QCOMPARE(DesktopExec::nameOf(path), QStringLiteral("My Ed"));
        QCOMPARE(DesktopExec::execOf(dir.filePath(QStringLiteral("missing.desktop"))), std::nullopt);
    }

    void inMemoryHandOffWritesDown() {
        InMemoryHandOff handOff;
        QVERIFY(handOff.open({QUrl(QStringLiteral("https://example.org"))}));
        QVERIFY(handOff.open({QUrl::fromLocalFile(QStringLiteral("/tmp/n.md"))},
                             QStringLiteral("/x/ed.desktop")));
        QVERIFY(handOff.openApplication(QStringLiteral("/x/ed.desktop")));
        QCOMPARE(handOff.opened(),
                 QStringList({"open: https://example.org", "open: file:///tmp/n.md with /x/ed.desktop",
                              "application: /x/ed.desktop"}));
    }
};

BRINDLET_TEST(TestHandOff)
#include "tst_HandOff.moc"
