/*
 * Checks the wording of clipboard settings titles and the choices behind them. A table pairs each
 * generated title with its expected string, and a second test pins the numeric lists.
 */
#include "TestRegistry.h"

#include "core/Clipboard/ClipboardPaneRules.h"

#include <QTest>

using namespace brindlet;

class TestClipboardPaneRules : public QObject {
    Q_OBJECT

private slots:
    void titles_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no history") << ClipboardPaneRules::historyLengthTitle(0) << "No history";
        QTest::newRow("no grouping") << ClipboardPaneRules::historyLengthTitle(2000) << "2000 clips";
        QTest::newRow("512 KB") << ClipboardPaneRules::textLimitTitle(512) << "512 KB";
        QTest::newRow("1 MB") << ClipboardPaneRules::textLimitTitle(1024) << "1 MB";
        // Text limits are given in KB and change to MB from 1024 in these rows: 20480 / 1024 = 20.
        // Image limits are already in MB, so 25 stays 25.
        QTest::newRow("20 MB") << ClipboardPaneRules::textLimitTitle(20480) << "20 MB";
        QTest::newRow("image") << ClipboardPaneRules::imageLimitTitle(25) << "25 MB";
    }

    void titles() {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(title, expected);
    }

    void firstChoices() {
        QCOMPARE(ClipboardPaneRules::historyLengths().first(), 0);
        QCOMPARE(ClipboardPaneRules::textLimits(), (QList<qint64>{100, 512, 1024, 5120, 20480}));
    }
};

BRINDLET_TEST(TestClipboardPaneRules)
#include "tst_ClipboardPaneRules.moc"
