/*
 * Writes small desktop entries and mimeapps.list files into temporary folders and checks which
 * applications an index names for a type, and in what order. The lists can set a default, add an
 * association or remove one, and the entries' own MimeType lines supply the rest. The last test
 * joins an index to a watcher on real folder events and expects later answers to follow changes on
 * disk.
 */
#include "TestRegistry.h"

#include "platform/Apps/ApplicationIndex.h"
#include "platform/Apps/ApplicationIndexWatcher.h"
#include "platform/Files/InotifyFolderEvents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

namespace {

// Opening with WriteOnly replaces what the file held, and the file is closed on return, so an
// index built afterwards sees the whole text.
void write(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The smallest entry these tests need. The name serves as Name and Exec, while the id the tests
// compare comes from the file name, so callers use the same word for both.
QByteArray entry(const char* name, const char* mimeTypes) {
    return QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=" + name +
           "\nMimeType=" + mimeTypes + "\n";
}

} // namespace

class TestApplicationIndex : public QObject {
    Q_OBJECT

private slots:
    void defaultForCalendars_data() {
        QTest::addColumn<QByteArray>("userList");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("the user's choice")
            << QByteArray("[Default Applications]\ntext/calendar=planner.desktop\n") << "planner";
        // No gone.desktop is installed, so that id is passed over and the next in the list is
        // taken.
        QTest::newRow("first installed of several")
            << QByteArray("[Default Applications]\ntext/calendar=gone.desktop;planner.desktop;\n")
            << "planner";
        // The value is not followed as a path to a file. It is dropped, and the answer falls back
        // to agenda, whose entry names the type.
        QTest::newRow("a path is no id")
            << QByteArray("[Default Applications]\ntext/calendar=../apps/planner.desktop\n") << "agenda";
        // An added association makes planner able to open the type but not its default.
        QTest::newRow("other groups do not count")
            << QByteArray("[Added Associations]\ntext/calendar=planner.desktop\n") << "agenda";
        QTest::newRow("no list: the first that names the type") << QByteArray() << "agenda";
    }

    void defaultForCalendars() {
        QFETCH(QByteArray, userList);
        QFETCH(QString, chosen);
        QTemporaryDir folder;
        const QString apps = folder.filePath(QStringLiteral("applications"));
        QVERIFY(QDir().mkpath(apps));
        write(apps + QStringLiteral("/agenda.desktop"), entry("agenda", "text/calendar;"));
        // Planner names another type than the one asked for, so in these rows it wins only through
        // the user's list.
        write(apps + QStringLiteral("/planner.desktop"), entry("planner", "text/x-vcalendar;"));
        const QString list = folder.filePath(QStringLiteral("mimeapps.list"));
        // The last row leaves the file out altogether, so a list that does not exist must be
        // accepted. The one in the applications folder is not written in any row.
        if (!userList.isEmpty())
            write(list, userList);
        const ApplicationIndex index({apps}, {list, apps + QStringLiteral("/mimeapps.list")});
        const auto found = index.defaultFor(QStringLiteral("text/calendar"));
        // Finding nothing gives an empty string, which no row expects.
        QCOMPARE(found ? found->id : QString(), chosen);
    }

    // The folder holds 25 editors for text/plain and one viewer for application/octet-stream, 26
    // in all. An empty first or absent column means there is nothing to check for it.
    void applicationsForAType_data() {
        QTest::addColumn<QByteArray>("userList");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("absent");
        QTest::addColumn<int>("count");
        // The default moves to the front without being listed a second time, so the count stays
        // 26.
        QTest::newRow("the user's default first")
            << QByteArray("[Default Applications]\ntext/plain=editor07.desktop\n") << "editor07"
            << "" << 26;
        // The viewer was already among the 26 through the parent type, so adding it only moves it
        // to the front. Removing editor00 then leaves 25.
        QTest::newRow("an added association joins, a removed one goes")
            << QByteArray("[Added Associations]\ntext/plain=viewer.desktop\n[Removed Associations]\n"
                          "text/plain=editor00.desktop\n")
            << "viewer"
            << "editor00" << 25;
        QTest::newRow("the parent type's applications come last") << QByteArray() << ""
                                                                  << "" << 26;
    }
    void applicationsForAType() {
        QFETCH(QByteArray, userList);
        QFETCH(QString, first);
        QFETCH(QString, absent);
        QTemporaryDir folder;
        const QString apps = folder.filePath(QStringLiteral("applications"));
        QVERIFY(QDir().mkpath(apps));
        for (int i = 0; i < 25; ++i) {
            // Padded to two digits, so 7 gives editor07 and the names run from editor00 to
            // editor24.
            const QByteArray name = QStringLiteral("editor%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
            write(apps + u'/' + QString::fromLatin1(name) + QStringLiteral(".desktop"),
                  entry(name, "text/plain;"));
        }
        write(apps + QStringLiteral("/viewer.desktop"), entry("viewer", "application/octet-stream;"));
        const QString list = folder.filePath(QStringLiteral("mimeapps.list"));
        if (!userList.isEmpty())
            write(list, userList);
        const ApplicationIndex index({apps}, {list});
        QStringList ids;
        // The types are passed with the specific one first and its parent second, and the viewer
        // is found only through the parent unless a list adds it.
        for (const DesktopEntry& found : index.applicationsFor(
                 {QStringLiteral("text/plain"), QStringLiteral("application/octet-stream")}))
            ids.append(found.id);
        if (!first.isEmpty())
            QCOMPARE(ids.first(), first);
        // The row with an absent application is also the one that moves the viewer to the front,
        // so the viewer is expected last only in the other rows.
        if (!absent.isEmpty())
            QVERIFY(!ids.contains(absent));
        else
            QCOMPARE(ids.last(), QStringLiteral("viewer"));
        QTEST(int(ids.size()), "count");
    }

    // An application installed, or a default chosen, after the first question shows in the next
    // answer once the folders changed.
    void readAgainWhenTheFoldersChange() {
        QTemporaryDir folder;
        const QString apps = folder.filePath(QStringLiteral("applications"));
        const QString config = folder.filePath(QStringLiteral("config"));
        // Both folders exist before the watcher starts, but mimeapps.list does not: its later
        // creation has to be noticed too.
        QVERIFY(QDir().mkpath(apps) && QDir().mkpath(config));
        write(apps + QStringLiteral("/first.desktop"), entry("first", "text/plain;"));
        const auto index = std::make_shared<ApplicationIndex>(
            QStringList{apps}, QStringList{config + QStringLiteral("/mimeapps.list")});
        InotifyFolderEvents events;
        // Declared after the events and the index it works with, so it is destroyed before them.
        // The index is shared, and the questions below go to the same object the watcher was
        // given.
        const ApplicationIndexWatcher watcher(events, index);
        const auto ids = [&] {
            QStringList found;
            for (const DesktopEntry& e : index->applicationsFor({QStringLiteral("text/plain")}))
                found.append(e.id);
            return found;
        };
        // Asked before anything changes, so that the index has already read the folders and a
        // stale answer would show below.
        QCOMPARE(ids(), QStringList{QStringLiteral("first")});
        write(apps + QStringLiteral("/second.desktop"), entry("second", "text/plain;"));
        // The change is reported some time after the write, so the question is repeated, with the
        // event loop running in between, until the answer is right.
        QTRY_COMPARE(ids(), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        write(config + QStringLiteral("/mimeapps.list"),
              "[Default Applications]\ntext/plain=second.desktop\n");
        // Both applications stay in the answer, but the new default moves second ahead of first.
        QTRY_COMPARE(ids(), (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
    }
};

BRINDLET_TEST(TestApplicationIndex)
#include "tst_ApplicationIndex.moc"
