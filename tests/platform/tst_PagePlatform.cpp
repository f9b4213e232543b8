/*
 * Checks how facts about a Linux machine are read: total memory, the page limit derived from it,
 * and the default application for a URL scheme. Most input is small files written to a temporary
 * folder; only machineMemoryFromProc() looks at the running machine, with sysinfo() as the
 * reference.
 */
#include "TestRegistry.h"
#include "core/Pages/PageRules.h"
#include "platform/Apps/XdgSchemeHandlers.h"
#include "platform/Memory/PhysicalMemory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/sysinfo.h>

using namespace brindlet;

namespace {

// The file is closed, and so flushed, when it goes out of scope, before the caller reads from the
// returned path.
QString written(const QTemporaryDir& folder, const QString& name, const QByteArray& text) {
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

} // namespace

class TestPagePlatform : public QObject {
    Q_OBJECT

private slots:
    void limitFromMemTotal_data() {
        QTest::addColumn<QByteArray>("memTotal");
        QTest::addColumn<int>("limit");
        QTest::newRow("6 GiB") << QByteArray("6291456") << 3;
        QTest::newRow("8 GiB") << QByteArray("8388608") << 4;
        // The limit does not keep growing at the rate of the rows above: half of 64 would be 32,
        // but 16 is expected.
        QTest::newRow("64 GiB") << QByteArray("67108864") << 16;
    }
    void limitFromMemTotal() {
        QFETCH(QByteArray, memTotal);
        QFETCH(int, limit);
        QTemporaryDir folder;
        // MemFree stands first, so the total has to be found by its label and not by its position.
        const QString meminfo = written(folder, QStringLiteral("meminfo"),
                                        "MemFree:  1000 kB\nMemTotal:       " + memTotal + " kB\n");
        QCOMPARE(PageRules::automaticLimit(PhysicalMemory::total(meminfo)), limit);
        QCOMPARE(PhysicalMemory::total(folder.filePath(QStringLiteral("missing"))), quint64(0));
    }

    // The kernel's own file, which reports a size of 0 and still has lines.
    void machineMemoryFromProc() {
        struct sysinfo info {};
        QCOMPARE(sysinfo(&info), 0);
        // totalram counts units of mem_unit bytes. It is widened before the multiplication so that
        // the product cannot overflow a 32-bit long.
        QCOMPARE(PhysicalMemory::total(), quint64(info.totalram) * info.mem_unit);
    }

    void schemeHandlerOfTheFirstListThatNamesOne() {
        QTemporaryDir folder;
        // Neither entry may be used: zoommtg is not under Default Applications, and slack names a
        // path instead of a plain desktop file. Both lookups go on to the system list.
        const QString user = written(folder, QStringLiteral("user.list"),
                                     "[Added Associations]\nx-scheme-handler/zoommtg=added.desktop;\n"
                                     "[Default Applications]\nx-scheme-handler/slack=../../evil.desktop;\n");
        const QString system =
            written(folder, QStringLiteral("system.list"),
                    "[Default Applications]\nx-scheme-handler/zoommtg=Zoom.desktop;other.desktop\n"
                    "x-scheme-handler/slack=com.slack.Slack.desktop\n");
        const XdgSchemeHandlers handlers({user, folder.filePath(QStringLiteral("missing")), system});
        // The scheme is found regardless of case, and the first of the two listed applications
        // wins.
        QCOMPARE(handlers.defaultApplication(QStringLiteral("ZoomMtg")), QStringLiteral("Zoom.desktop"));
        QCOMPARE(handlers.defaultApplication(QStringLiteral("slack")),
                 QStringLiteral("com.slack.Slack.desktop"));
        QCOMPARE(handlers.defaultApplication(QStringLiteral("tel")), std::nullopt);
    }
};

BRINDLET_TEST(TestPagePlatform)
#include "tst_PagePlatform.moc"
