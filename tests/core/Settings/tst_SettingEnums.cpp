/*
 * Pins the text forms of the setting enums and a few helper functions built on them. One template
 * takes an enum type and its expected texts, then walks the case list and the text list in step,
 * checking the way out to text and JSON and the way back. The remaining slots check text scales,
 * notes web app titles and addresses, and colour format names. A renamed, added or reordered case
 * fails here until the literal list is changed as well.
 */
#include "TestRegistry.h"

#include "core/Clipboard/ColorFormat.h"
#include "core/Columns/LayoutMode.h"
#include "core/Files/FileSortKey.h"
#include "core/Files/FilesViewMode.h"
#include "core/Look/ColourWash.h"
#include "core/Profiles/EdgeModifier.h"
#include "core/Settings/FolderOpening.h"
#include "core/Settings/NotesWebApp.h"
#include "core/Settings/PanelStyle.h"
#include "core/Settings/ShortcutScope.h"
#include "core/Settings/TextSize.h"
#include "core/Settings/ThemeChoice.h"
#include "core/Values/SettingValue.h"

#include <QtTest>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

// Every case's raw value reads back as that case, in JSON too; variants of a raw value read as nothing.
template <SettingEnum E> void checkRawValues(const QStringList& expected) {
    QCOMPARE(allRawValues<E>(), expected);
    const QList<E> cases = allCases<E>();
    // Must come before the loop: a failed QCOMPARE returns from this function, so expected[i] is
    // not read past its end when the lists differ in length.
    QCOMPARE(cases.size(), expected.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        QCOMPARE(rawValue(cases[i]), expected[i]);
        QCOMPARE(enumFromRawValue<E>(expected[i]), std::optional(cases[i]));
        QCOMPARE(settingJSON(cases[i]), JSONValue(expected[i]));
        QCOMPARE(SettingValue<E>::fromJson(JSONValue(expected[i])), std::optional(cases[i]));
        // Turns "edgeToEdge" into "EdgeToEdge", which shows that the lookup is case-sensitive; the
        // two lines after the check show that it does not trim spaces either.
        const QString capitalised = expected[i].left(1).toUpper() + expected[i].mid(1);
        QVERIFY(!enumFromRawValue<E>(capitalised));
        QVERIFY(!enumFromRawValue<E>(u' ' + expected[i]));
        QVERIFY(!enumFromRawValue<E>(expected[i] + u' '));
    }
    QVERIFY(!enumFromRawValue<E>(u""_s));
    // A number is refused instead of being taken as the index of the first case.
    QVERIFY(!SettingValue<E>::fromJson(JSONValue(0)));
}

} // namespace

class TestSettingEnums : public QObject {
    Q_OBJECT

private slots:
    // The order inside each list counts as much as the spelling, because element i is compared
    // with case i.
    void rawValues() {
        checkRawValues<PanelStyle>({u"cards"_s, u"edgeToEdge"_s});
        checkRawValues<ColourWash>(
            {u"blue"_s, u"lilac"_s, u"mint"_s, u"peach"_s, u"butter"_s, u"rose"_s, u"none"_s});
        checkRawValues<ThemeChoice>({u"auto"_s, u"light"_s, u"dark"_s});
        checkRawValues<TextSize>({u"standard"_s, u"large"_s, u"larger"_s});
        checkRawValues<EdgeModifier>({u"control"_s, u"option"_s, u"command"_s, u"shift"_s});
        checkRawValues<FilesViewMode>({u"icons"_s, u"list"_s});
        checkRawValues<NotesWebApp>({u"icloudNotes"_s, u"icloudReminders"_s, u"googleKeep"_s, u"notion"_s,
                                     u"todoist"_s, u"microsoftToDo"_s, u"tickTick"_s, u"evernote"_s,
                                     u"custom"_s});
        checkRawValues<FolderOpening>({u"inColumn"_s, u"inFinder"_s});
        checkRawValues<ColorFormat>({u"asCopied"_s, u"hex"_s, u"rgb"_s, u"hsl"_s});
        checkRawValues<LayoutMode>({u"columns"_s, u"free"_s});
        checkRawValues<FileSortKey>({u"name"_s, u"kind"_s, u"dateModified"_s, u"dateAdded"_s, u"size"_s});
        checkRawValues<ShortcutScope>(
            {u"global"_s, u"panel"_s, u"files"_s, u"notes"_s, u"calendar"_s, u"pages"_s});
    }

    void textSizeScale() {
        QCOMPARE(scale(TextSize::standard), 1.0);
        QCOMPARE(scale(TextSize::large), 1.15);
        QCOMPARE(scale(TextSize::larger), 1.3);
    }

    void notesWebApps() {
        for (NotesWebApp app : allCases<NotesWebApp>()) {
            QVERIFY(!title(app).isEmpty());
            // Checks both directions at once: custom must have no address, and the other apps must
            // have one.
            QCOMPARE(address(app).has_value(), app != NotesWebApp::custom);
            if (address(app))
                QVERIFY(address(app)->startsWith(u"https://"));
        }
        // Where the full title is already short enough, the tab shows it unchanged; the three apps
        // below need a strictly shorter one.
        QCOMPARE(tabTitle(NotesWebApp::googleKeep), title(NotesWebApp::googleKeep));
        for (NotesWebApp app :
             {NotesWebApp::icloudNotes, NotesWebApp::icloudReminders, NotesWebApp::microsoftToDo})
            QVERIFY(tabTitle(app).size() < title(app).size());
        QCOMPARE(tabTitle(NotesWebApp::icloudNotes), u"iCloud"_s);
        QCOMPARE(tabTitle(NotesWebApp::microsoftToDo), u"To Do"_s);
    }

    void colorFormats() {
        // asCopied is a case of the enum but is left out of this list, which holds hex, rgb and
        // hsl in that order.
        QCOMPARE(writtenColorFormats(), (QList{ColorFormat::hex, ColorFormat::rgb, ColorFormat::hsl}));
        QCOMPARE(name(ColorFormat::rgb), u"RGB"_s);
        QCOMPARE(name(ColorFormat::asCopied), u"As Copied"_s);
    }
};

BRINDLET_TEST(TestSettingEnums)
#include "tst_SettingEnums.moc"
