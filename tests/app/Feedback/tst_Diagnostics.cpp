/*
 * Checks how Diagnostics describes the machine it runs on, using a temporary folder in place of
 * the system root. Each data row lists files to create and the three texts expected for system,
 * model and chip; the test writes the files, points Diagnostics at the folder and compares. Screen
 * size comes from a virtual display instead, so it is the same in all rows.
 */
#include "TestFiles.h"
#include "TestRegistry.h"
#include "app/Environment/ServiceTrace.h"
#include "app/Feedback/Diagnostics.h"
#include "platform/Displays/VirtualDisplays.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

class TestDiagnostics : public QObject {
    Q_OBJECT

private slots:
    // The machine from a copy of the system's files; the identifying files beside them stay unread.
    void machine_data() {
        QTest::addColumn<QStringList>("files"); // path, then content, repeated
        QTest::addColumn<QStringList>("expected");
        // These lie beside the vendor and product files. The compared texts contain neither value,
        // so a serial number slipping into one of them fails the row.
        const QStringList serials{"sys/class/dmi/id/product_serial", "PF-SECRET",
                                  "sys/class/dmi/id/product_uuid", "1234-SECRET"};
        // Vendor and product are joined with a space once their line ends are gone, giving "LENOVO
        // 21CB". The second processor has no model name and must not replace the first one's.
        QTest::newRow("a laptop")
            << QStringList{"etc/os-release",
                           "NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
                           "sys/class/dmi/id/sys_vendor",
                           "LENOVO\n",
                           "sys/class/dmi/id/product_name",
                           "21CB\n",
                           "proc/cpuinfo",
                           "processor\t: 0\nmodel name\t: Intel(R) Core(TM) i7-1260P\n\nprocessor\t: 1\n"} +
                   serials
            << QStringList{"Debian GNU/Linux 12 (bookworm)", "LENOVO 21CB", "Intel(R) Core(TM) i7-1260P"};
        // Single quotes are stripped as double ones are, "Hardware" supplies the chip when there
        // is no "model name", and a model without its files becomes "?".
        QTest::newRow("only the system's own os-release, an ARM board")
            << QStringList{"usr/lib/os-release", "PRETTY_NAME='Arch Linux ARM'\n", "proc/cpuinfo",
                           "processor : 0\nHardware : BCM2835\n"}
            << QStringList{"Arch Linux ARM", "?", "BCM2835"};
        QTest::newRow("nothing readable") << QStringList{} << QStringList{"?", "?", "?"};
    }
    void machine() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        QTemporaryDir root;
        for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
            const QString path = root.filePath(files[i]);
            // Writing a file does not create its folders, so they are made first.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QVERIFY(brindlet::test::writeFile(path, files[i + 1].toUtf8()));
        }
        VirtualDisplays displays(DisplayInfo::makeVirtual(QSizeF(1512, 982.5), false));
        ServiceTrace trace;
        const FeedbackLink::Machine machine = Diagnostics(displays, trace, {}, root.path()).machine();
        QCOMPARE((QStringList{machine.macOS, machine.model, machine.chip}), expected);
        // The height of 982.5 is expected as 982, not 983.
        QCOMPARE(machine.screens, QStringList{QStringLiteral("1512×982")});
    }
};

BRINDLET_TEST(TestDiagnostics)
#include "tst_Diagnostics.moc"
