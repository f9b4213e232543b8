#include "TestRegistry.h"

#include "platform/Apps/ApplicationIndex.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

namespace {

void write(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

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
        QTest::newRow("first installed of several")
            << QByteArray("[Default Applications]\ntext/calendar=gone.desktop;planner.desktop;\n")
            << "planner";
        QTest::newRow("a path is no id")
            << QByteArray("[Default Applications]\ntext/calendar=../apps/planner.desktop\n") << "agenda";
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
        write(apps + QStringLiteral("/planner.desktop"), entry("planner", "text/x-vcalendar;"));
        const QString list = folder.filePath(QStringLiteral("mimeapps.list"));
        if (!userList.isEmpty())
            write(list, userList);
        const ApplicationIndex index({apps}, {list, apps + QStringLiteral("/mimeapps.list")});
        const auto found = index.defaultFor(QStringLiteral("text/calendar"));
        QCOMPARE(found ? found->id : QString(), chosen);
    }
};

BRINDLET_TEST(TestApplicationIndex)
#include "tst_ApplicationIndex.moc"
