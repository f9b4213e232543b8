/*
 * Checks AutostartLoginItem against real files: registering writes a desktop entry into the
 * autostart folder, and the status depends on that entry and on the program it starts. init points
 * XDG_CONFIG_HOME at a fresh temporary folder before each test and cleanup puts the former value
 * back, which keeps the user's own autostart entries out of it. makeProgram supplies a program
 * whose path needs quoting, and DesktopExec reads the written entry back.
 */
#include "TestRegistry.h"

#include "app/Login/AutostartLoginItem.h"
#include "core/BuildInfo.h"
#include "platform/HandOff/DesktopExec.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

// Becomes the name of the entry's file, with .desktop added.
const QString entryID = u"app.brindlet.Brindlet.test"_s;

// A program to start at login, in a folder whose name needs quoting.
QString makeProgram(const QTemporaryDir& dir) {
    // The space, the dollar sign and the double quotes each need care in an Exec line, so a path
    // that survives the round trip shows that all of them were handled.
    const QString folder = dir.filePath(u"Apps $1 \"x\""_s);
    QDir().mkpath(folder);
    const QString path = folder + u"/brindlet"_s;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n");
    file.close();
    // setPermissions replaces the whole set, so reading and writing are listed along with
    // executing.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The line lands in whatever group ends the file. A failed QVERIFY leaves only this helper: the
// caller goes on, with the test already marked as failed.
void appendLine(const QString& path, const QByteArray& line) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write(line + '\n');
}

} // namespace

class TestAutostartLoginItem : public QObject {
    Q_OBJECT

private slots:
    // Every test gets its own configuration folder.
    void init() {
        m_config = std::make_unique<QTemporaryDir>();
        m_previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
    }
    void cleanup() {
        // A variable that was unset comes back as an empty one, which the base directory
        // specification treats alike.
        qputenv("XDG_CONFIG_HOME", m_previous);
        m_config.reset();
    }

    void madeAndRemoved() {
        QTemporaryDir programs;
        const QString program = makeProgram(programs);
        AutostartLoginItem item(entryID, {program});
        QCOMPARE(item.entryPath(), m_config->path() + u"/autostart/app.brindlet.Brindlet.test.desktop"_s);
        QCOMPARE(item.status(), LoginItemStatus::notRegistered);

        QVERIFY(item.registerItem().has_value());
        QVERIFY(QFile::exists(item.entryPath()));
        QCOMPARE(item.status(), LoginItemStatus::enabled);
        const std::optional<QString> exec = DesktopExec::execOf(item.entryPath());
        QVERIFY(exec);
        // Undoing the quoting must give one argument equal to the original path, although that
        // path contains a space and quotes.
        QCOMPARE(DesktopExec::commands(*exec, {})->value(0), QStringList{program});

        // Turning on again rewrites the same entry.
        QVERIFY(item.registerItem().has_value());
        QCOMPARE(QDir(AutostartLoginItem::folder()).entryList(QDir::Files).size(), 1);

        QVERIFY(item.unregisterItem().has_value());
        QVERIFY(!QFile::exists(item.entryPath()));
        QCOMPARE(item.status(), LoginItemStatus::notRegistered);
        // Removing an entry that is already gone counts as success.
        QVERIFY(item.unregisterItem().has_value());
    }

    // The desktop's own settings switch an entry off by these keys.
    void switchedOffByTheDesktop_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("hidden") << QByteArray("Hidden=true");
        QTest::newRow("gnome") << QByteArray("X-GNOME-Autostart-enabled=false");
    }
    void switchedOffByTheDesktop() {
        QFETCH(QByteArray, line);
        QTemporaryDir programs;
        AutostartLoginItem item(entryID, {makeProgram(programs)});
        QVERIFY(item.registerItem().has_value());
        const QString text = QString::fromUtf8([&] {
            QFile file(item.entryPath());
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }());
        QFile::remove(item.entryPath());
        QFile file(item.entryPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The enabled line is taken out first. Otherwise the "gnome" row would leave the key in
        // the file twice, true and then false, and the result would hang on which one a reader
        // takes.
        file.write(text.toUtf8().replace("X-GNOME-Autostart-enabled=true\n", ""));
        file.close();
        appendLine(item.entryPath(), line);
        QCOMPARE(item.status(), LoginItemStatus::notRegistered);

        // Registering must overwrite the switched-off entry and not be content that a file is
        // there.
        QVERIFY(item.registerItem().has_value());
        QCOMPARE(item.status(), LoginItemStatus::enabled);
    }

    void aProgramThatIsGoneIsNotFound() {
        QTemporaryDir programs;
        const QString program = makeProgram(programs);
        AutostartLoginItem item(entryID, {program});
        QVERIFY(item.registerItem().has_value());
        // The entry itself stays in place, so notFound can only come from looking at the program
        // it names.
        QFile::remove(program);
        QCOMPARE(item.status(), LoginItemStatus::notFound);
    }

    void anUnwritableFolderFails() {
        // A plain file holding the folder's name stops the folder from being made even for root,
        // whom permission bits would not stop.
        QFile blocker(m_config->filePath(u"autostart"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        AutostartLoginItem item(entryID, {u"/usr/bin/brindlet"_s});
        QCOMPARE(item.registerItem(), std::unexpected(LoginItemError::cannotWrite));
        // The folder is still blocked here, yet the answer is badProgram and not cannotWrite: the
        // arguments are judged before anything is written.
        AutostartLoginItem unwritable(entryID, {u"/opt/a\u0001b"_s});
        QCOMPARE(unwritable.registerItem(), std::unexpected(LoginItemError::badProgram));
    }

    // The autostart entry shows the icon that the installed desktop entry names.
    void namesTheInstalledIcon() {
        const QString installed = QStringLiteral(BRINDLET_SOURCE_DIR "/resources/") +
                                  QString::fromLatin1(BuildInfo::releaseBundleIdentifier) + u".desktop"_s;
        QFile file(installed);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArrayList lines = file.readAll().split('\n');
        QVERIFY(lines.contains("Exec=brindlet"));
        const QByteArrayList entry = AutostartLoginItem::entryText({u"/usr/bin/brindlet"_s})->split('\n');
        // Gives the first Icon line, or an empty array without one, which cannot equal the
        // expected "Icon=" text below.
        const auto icon = [](const QByteArrayList& lines) {
            for (const QByteArray& line : lines) {
                if (line.startsWith("Icon="))
                    return line;
            }
            return QByteArray();
        };
        // Pins the written entry to the release identifier first, then the installed file to the
        // written entry, so a change to either side alone fails.
        QCOMPARE(icon(entry), "Icon=" + QByteArray(BuildInfo::releaseBundleIdentifier));
        QCOMPARE(icon(lines), icon(entry));
    }

private:
    std::unique_ptr<QTemporaryDir> m_config;
    QByteArray m_previous;
};

BRINDLET_TEST(TestAutostartLoginItem)
#include "tst_AutostartLoginItem.moc"
