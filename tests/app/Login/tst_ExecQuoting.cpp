/*
 * Checks how a program and its arguments become the Exec value of a desktop entry, and that
 * reading the entry undoes it. Each row is compared with the exact text from
 * ExecQuoting::execValue, then written to a file through AutostartLoginItem::entryText and read
 * back with DesktopExec. A second table holds argument lists that cannot be written, for which
 * both functions must return none.
 */
#include "TestRegistry.h"

#include "app/Login/AutostartLoginItem.h"
#include "app/Login/ExecQuoting.h"
#include "platform/HandOff/DesktopExec.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;
using namespace Qt::StringLiterals;

class TestExecQuoting : public QObject {
    Q_OBJECT

private slots:
    // The Exec value as the file holds it, and that a desktop-entry reader gets the same
    // arguments back from the file.
    void execValue_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("written");
        // QTest checks streamed values against the column types at run time. The typed parameters
        // turn a bare braced list into the QStringList the column wants.
        const auto row = [](const char* name, QStringList arguments, const QString& written) {
            QTest::newRow(name) << arguments << written;
        };
        row("plain", {u"/usr/bin/brindlet"_s}, u"/usr/bin/brindlet"_s);
        row("space", {u"/opt/My Apps/brindlet"_s}, u"\"/opt/My Apps/brindlet\""_s);
        // Two layers apply: quoting turns $ into \$, then the file's own string escaping doubles
        // the backslash, so the file holds \\$HOME.
        row("dollar", {u"/opt/a$HOME/brindlet"_s}, u"\"/opt/a\\\\$HOME/brindlet\""_s);
        // One backslash becomes two by quoting and four by the file's escaping.
        row("backslash", {u"/opt/a\\b/brindlet"_s}, u"\"/opt/a\\\\\\\\b/brindlet\""_s);
        row("double quote", {u"/opt/say \"hi\"/brindlet"_s}, u"\"/opt/say \\\\\"hi\\\\\"/brindlet\""_s);
        row("backtick", {u"/opt/`id`/brindlet"_s}, u"\"/opt/\\\\`id\\\\`/brindlet\""_s);
        row("single quote", {u"/opt/it's/brindlet"_s}, u"\"/opt/it's/brindlet\""_s);
        // A percent sign starts a field code, so it is doubled. By itself it does not call for
        // quotes, as the next row's space does.
        row("percent", {u"/opt/100%/brindlet"_s}, u"/opt/100%%/brindlet"_s);
        row("percent quoted", {u"/opt/100% sure/brindlet"_s}, u"\"/opt/100%% sure/brindlet\""_s);
        row("field code look-alike", {u"/opt/%u/brindlet"_s}, u"/opt/%%u/brindlet"_s);
        row("shell characters", {u"/opt/a;b&c|d>e<f*g?h#i(j)k~l/brindlet"_s},
            u"\"/opt/a;b&c|d>e<f*g?h#i(j)k~l/brindlet\""_s);
        // A newline passes only through the file's escaping, so it appears as a single backslash
        // and n, inside quotes.
        row("newline", {u"/opt/a\nb/brindlet"_s}, u"\"/opt/a\\nb/brindlet\""_s);
        row("tab", {u"/opt/a\tb/brindlet"_s}, u"\"/opt/a\\tb/brindlet\""_s);
        row("equals and unicode", {u"/opt/Ünï=cöde/brindlet"_s}, u"/opt/Ünï=cöde/brindlet"_s);
        // An empty argument has to be written as a pair of quotes, or it would vanish when the
        // line is split.
        row("arguments", {u"/usr/bin/brindlet"_s, u"--flag"_s, QString()},
            u"/usr/bin/brindlet --flag \"\""_s);
    }
    void execValue() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, written);
        QCOMPARE(ExecQuoting::execValue(arguments), written);

        QTemporaryDir dir;
        const QString path = dir.filePath(u"entry.desktop"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*AutostartLoginItem::entryText(arguments));
        // Closing flushes the buffered text, so execOf sees the whole entry when it opens the
        // path.
        file.close();
        const std::optional<QString> exec = DesktopExec::execOf(path);
        QVERIFY(exec);
        const std::optional<QList<QStringList>> commands = DesktopExec::commands(*exec, {});
        QVERIFY(commands);
        QCOMPARE(commands->value(0), arguments);
    }

    void refusesWhatAKeyFileCannotHold_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no program") << QStringList{};
        // An empty string is refused only in the program's place; as a later argument it is
        // written as a pair of quotes.
        QTest::newRow("empty program") << QStringList{QString()};
        QTest::newRow("control character") << QStringList{u"/opt/a\u0001b/brindlet"_s};
        // The bad character sits in the second argument, so checking the program alone would not
        // catch it.
        QTest::newRow("delete character") << QStringList{u"/usr/bin/brindlet"_s, u"a\u007fb"_s};
    }
    void refusesWhatAKeyFileCannotHold() {
        QFETCH(QStringList, arguments);
        QCOMPARE(ExecQuoting::execValue(arguments), std::nullopt);
        QCOMPARE(AutostartLoginItem::entryText(arguments), std::nullopt);
    }
};

BRINDLET_TEST(TestExecQuoting)
#include "tst_ExecQuoting.moc"
