/*
 * Checks that counted texts for notes, alerts and lead times read correctly in English and German.
 * Each row installs one language and then compares the list built by counted() with the expected
 * one, position by position. A text added there needs an entry at the same place in both rows.
 */
#include "TestRegistry.h"

#include "app/Notes/NewNoteBar.h"
#include "core/Calendar/AlertChoices.h"
#include "core/Calendar/CalendarPaneRules.h"
#include "platform/Language/AppLanguage.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;
using namespace Qt::StringLiterals;

// Counted texts take their singular and plural from the catalogues built into the application,
// English included, installed as the application installs them at start.
class TestCountedTexts : public QObject {
    Q_OBJECT

private slots:
    void countedTexts_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("English") << u"en"_s << QStringList{u"1 note"_s,        u"2 notes"_s,
                                                           u"1 Hour Before"_s, u"2 Hours Before"_s,
                                                           u"1 Day Before"_s,  u"1 Day Before (09:00)"_s,
                                                           u"1 hour before"_s, u"1 minute before"_s};
        QTest::newRow("German") << u"de"_s << QStringList{u"1 Notiz"_s,         u"2 Notizen"_s,
                                                          u"1 Stunde vorher"_s, u"2 Stunden vorher"_s,
                                                          u"1 Tag vorher"_s,    u"1 Tag vorher (09:00)"_s,
                                                          u"1 Stunde vorher"_s, u"1 Minute vorher"_s};
    }

    void countedTexts() {
        QFETCH(QString, language);
        QFETCH(QStringList, expected);
        // Keeps the chosen language in a temporary folder rather than in the user's own
        // preferences.
        QTemporaryDir preferences;
        AppLanguage installed(preferences.path());
        QVERIFY(installed.localizations().contains(language));
        QVERIFY(installed.setChosen(language));
        // Must come before counted(), which creates its labels and titles from the language
        // installed at that moment.
        installed.install();
        QCOMPARE(counted(), expected);
    }

private:
    // The texts as the views and menus make them.
    static QStringList counted() {
        QStringList texts;
        // One and two are enough to tell singular from plural in both languages.
        for (int count : {1, 2}) {
            NewNoteBar bar;
            bar.setCount(count);
            texts << bar.countLabel()->text();
        }
        // Ignores its argument, so the expected time does not depend on a locale's clock format.
        const auto clock = [](ClockTime) { return u"09:00"_s; };
        // Offsets are in seconds and negative before the start: -3600 gives "1 Hour Before", -7200
        // the plural, -86400 "1 Day Before".
        texts << AlertChoices::title(-3600, false, clock) << AlertChoices::title(-7200, false, clock)
              << AlertChoices::title(-86400, false, clock);
        // An all-day alert the day before at 09:00: 15 hours before the day starts.
        texts << AlertChoices::title(-15 * 3600, true, clock);
        // Lead times are in minutes and positive: 60 becomes "1 hour before", 1 becomes "1 minute
        // before".
        texts << CalendarPaneRules::leadTitle(60) << CalendarPaneRules::leadTitle(1);
        return texts;
    }
};

BRINDLET_TEST(TestCountedTexts)
#include "tst_CountedTexts.moc"
