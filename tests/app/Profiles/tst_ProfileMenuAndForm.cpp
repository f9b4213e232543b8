/*
 * Checks the profile menu made by ProfileManager and the form that adds a profile, by triggering
 * actions and sending keys, then reading back stored profiles, geometry and answers. The menu
 * tests fill an InMemoryProfileHost before they start a manager on it. Most form tests build a
 * ProfileForm directly and collect what its finished signal carries, and the last test joins both
 * halves through showAddForm(). Headless mode and the scripted dialogs are set once for the class,
 * so a popped-up menu can be read as a recorded line.
 */
#include "TestRegistry.h"
#include "app/Look/Theme.h"
#include "app/Profiles/InMemoryProfileHost.h"
#include "app/Profiles/ProfileForm.h"
#include "app/Profiles/ProfileManager.h"
#include "core/Profiles/Profiles.h"
#include "core/Settings/Setting.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/Headless/Headless.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace brindlet;

namespace {

DisplayInfo display(double width) {
    DisplayInfo info;
    info.frame = QRectF(0, 0, width, 900);
    return info;
}

Profile profile(const QString& id, ScreenRule screens, bool cycles) {
    Profile made;
    made.id = id;
    made.name = QStringLiteral("Work");
    made.screens = screens;
    made.cycles = cycles;
    return made;
}

// Separators are skipped here but not in menu.actions(), so a position in this list equals an
// action index only while no separator comes before it.
QStringList titles(const QMenu& menu) {
    QStringList list;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            list.append(action->text());
    }
    return list;
}

// Skips the same actions as titles(), so entry i is the mark of title i; a plain command such as
// Rename… counts as false.
QList<bool> checks(const QMenu& menu) {
    QList<bool> list;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            list.append(action->isChecked());
    }
    return list;
}

// Counts on Screens being the second action with nothing but Rename… before it. The submenu is
// dereferenced unchecked, so an empty menu must not be passed.
QMenu& screensMenu(const QMenu& menu) {
    return *menu.actions().at(1)->menu();
}

// IDs and titles count from zero: offered(3) gives c0, c1 and c2, and offered(0) an empty list.
QList<std::pair<ColumnID, QString>> offered(int count) {
    QList<std::pair<ColumnID, QString>> columns;
    for (int i = 0; i < count; ++i)
        columns.append({ColumnID(QStringLiteral("c%1").arg(i)), QStringLiteral("Column %1").arg(i)});
    return columns;
}

} // namespace

class TestProfileMenuAndForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Headless::setOn(true);
        Dialogs::install(std::make_unique<ScriptedDialogs>());
    }

    void menuItems() {
        InMemoryProfileHost host;
        host.screens = {display(1440.6)};
        ProfileManager manager(host);
        // The rule's 1000 differs from the screen's 1440.6, so the titles below show that the menu
        // names the screen's whole width and not the stored one.
        host.store.set(Setting::profiles(), QList<Profile>{Profiles::standardDefault(),
                                                           profile("pr-1", ScreenRule::from(1000), false)});
        manager.start();

        const std::unique_ptr<QMenu> menu = manager.menu("pr-1");
        Headless::popUpUnlessHeadless(*menu, QPoint());
        QCOMPARE(Dialogs::current().recorded().last(),
                 QStringLiteral("menu: Rename…, Screens, Include in Meta+Tab, Delete Profile"));
        QCOMPARE(checks(*menu), (QList<bool>{false, false, false, false}));
        QCOMPARE(titles(screensMenu(*menu)),
                 (QStringList{"Any Screen", "Screens from 1440 px Wide", "Screens up to 1440 px Wide"}));
        // Marked by the kind of rule alone; choosing stores the width named.
        QCOMPARE(checks(screensMenu(*menu)), (QList<bool>{false, true, false}));
        // This entry is already the marked one, yet choosing it replaces the stored 1000 with
        // 1440.
        screensMenu(*menu).actions().at(1)->trigger();
        QCOMPARE(manager.profiles().at(1).screens, ScreenRule::from(1440));
        menu->actions().at(2)->trigger();
        QVERIFY(manager.profiles().at(1).cycles);

        // An unknown ID gives a menu without entries, not a null pointer.
        QVERIFY(manager.menu("nobody")->actions().isEmpty());
        // Without keys for the next profile the third entry names the command instead of Meta+Tab.
        // The keys go before the menu is asked for.
        host.nextKeys.clear();
        const std::unique_ptr<QMenu> standard = manager.menu(Profiles::defaultID);
        QCOMPARE(titles(*standard), (QStringList{"Rename…", "Screens", "Include in Next Profile",
                                                 "Reset to the Standard Panel"}));
        QCOMPARE(checks(*standard).at(2), true);

        // The menu was never shown, so it is fitted to its entries before its picture is taken.
        menu->adjustSize();
        QVERIFY(menu->grab().save(test::artifactsPath(QStringLiteral("profile-menu.png"))));
    }

    // The expected width is the whole part of the display's width, held between 100 and 20000: 50
    // is raised to 100 and 30000 lowered to 20000. Without a display it is 1512.
    void menuWidths_data() {
        QTest::addColumn<QList<double>>("screens");
        QTest::addColumn<int>("width");
        QTest::newRow("no display") << QList<double>{} << 1512;
        QTest::newRow("fraction dropped") << QList<double>{1440.6} << 1440;
        QTest::newRow("too narrow to store") << QList<double>{50} << 100;
        QTest::newRow("too wide to store") << QList<double>{30000} << 20000;
    }

    void menuWidths() {
        QFETCH(QList<double>, screens);
        QFETCH(int, width);
        InMemoryProfileHost host;
        for (double screen : screens)
            host.screens.append(display(screen));
        ProfileManager manager(host);
        manager.start();
        const std::unique_ptr<QMenu> menu = manager.menu(Profiles::defaultID);
        screensMenu(*menu).actions().at(2)->trigger();
        QCOMPARE(manager.profiles().first().screens, ScreenRule::upTo(width));
        // The trip through JSON must return the same rule, so the menu may only store widths that
        // reading accepts.
        QCOMPARE(Profile::fromJson(manager.profiles().first().json())->screens, ScreenRule::upTo(width));
    }

    // Each column adds 22 to the height: 8 × 22 = 176, which is 312 − 136 and also 276 − 100. The
    // buttons start 36 above the bottom in both rows.
    void formLayout_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("buttons");
        QTest::newRow("eight columns") << 8 << 312 << 276;
        QTest::newRow("none") << 0 << 136 << 100;
    }

    void formLayout() {
        QFETCH(int, columns);
        QFETCH(int, height);
        QFETCH(int, buttons);
        // "gone" is not among the offered columns, so it must get no box and tick nothing; c1
        // ticks the box at index 1.
        ProfileForm form(offered(columns), {ColumnID(QStringLiteral("c1")), ColumnID(QStringLiteral("gone"))},
                         1512);
        QCOMPARE(form.size(), QSize(280, height));
        QCOMPARE(form.addButton()->geometry(), QRect(196, buttons, 70, 26));
        QCOMPARE(form.cancelButton()->geometry(), QRect(120, buttons, 76, 26));
        QCOMPARE(form.boxes().size(), columns);
        for (int i = 0; i < columns; ++i)
            QCOMPARE(form.boxes().at(i)->isChecked(), i == 1);
    }

    void formAnswers() {
        ProfileForm form(offered(3), {ColumnID(QStringLiteral("c0")), ColumnID(QStringLiteral("c2"))}, 1512);
        QList<std::optional<ProfileForm::Result>> answers;
        QObject::connect(&form, &ProfileForm::finished, &form,
                         [&](const std::optional<ProfileForm::Result>& result) { answers.append(result); });
        form.showBeside(nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Nothing in the test sets the focus. The form must move it to the name field itself,
        // which can take a few turns of the event loop.
        QTRY_COMPARE(QApplication::focusWidget(), form.nameField());
        // The leading space has to reach the answer: the form hands over the name untrimmed.
        QTest::keyClicks(form.nameField(), QStringLiteral(" Laptop"));
        form.screensPopUp()->setCurrentIndex(2);
        QTest::keyClick(form.nameField(), Qt::Key_Return);
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.at(0)->name, QStringLiteral(" Laptop"));
        QCOMPARE(answers.at(0)->screens, ScreenRule::upTo(1512));
        QCOMPARE(answers.at(0)->columns,
                 (QList<ColumnID>{ColumnID(QStringLiteral("c0")), ColumnID(QStringLiteral("c2"))}));
        QCOMPARE(form.screensPopUp()->itemText(1), QStringLiteral("Screens from 1512 px wide"));
        QVERIFY(form.grab().save(test::artifactsPath(QStringLiteral("profile-form.png"))));

        // The same form can answer twice. An answer without a value is how cancelling is told from
        // adding.
        QTest::keyClick(form.nameField(), Qt::Key_Escape);
        QCOMPARE(answers.size(), 2);
        QVERIFY(!answers.at(1));
    }

    void formFullListAndTextSize() {
        ProfileForm plain(offered(1), {}, 1512);
        const qreal standard = plain.title()->font().pointSizeF();
        // The scale is shared by the whole program and is read while a form is built. It goes back
        // to 1.0 at once, and the larger form keeps the size it was built with.
        Theme::setTextScale(1.3);
        ProfileForm larger(offered(1), {}, 1512);
        Theme::setTextScale(1.0);
        QCOMPARE(larger.title()->font().pointSizeF(), standard * 1.3);
        QCOMPARE(larger.nameField()->font(), plain.nameField()->font());
        // The larger title is whole: the form grows to hold it, no wider.
        QVERIFY(larger.title()->height() >= QFontMetrics(larger.title()->font()).height());
        QVERIFY(larger.height() > plain.height());
        QCOMPARE(larger.size().width(), plain.size().width());

        QList<std::optional<ProfileForm::Result>> answers;
        QObject::connect(&larger, &ProfileForm::finished, &larger,
                         [&](const std::optional<ProfileForm::Result>& result) { answers.append(result); });
        larger.setCanAdd(false);
        QVERIFY(!larger.addButton()->isEnabled());
        QCOMPARE(larger.addButton()->toolTip(), QStringLiteral("A panel can have at most 30 profiles."));
        // Called directly, this gets past the disabled button, so the form's own check has to hold
        // the answer back.
        larger.addClicked();
        QVERIFY(answers.isEmpty());
    }

    void addFormFromTheManager() {
        InMemoryProfileHost host;
        ProfileManager manager(host);
        manager.start();
        manager.showAddForm(nullptr);
        auto* form = qobject_cast<ProfileForm*>(manager.addForm());
        QVERIFY(form);
        QCOMPARE(form->boxes().size(), 4);
        // The test gives the host no screens, hence the 1512 that menuWidths() expects without a
        // display.
        QCOMPARE(form->screensPopUp()->itemText(2), QStringLiteral("Screens up to 1512 px wide"));
        form->nameField()->setText(QStringLiteral("Desk"));
        form->addClicked();
        QCOMPARE(manager.active().name, QStringLiteral("Desk"));
        // The new profile is active at once, but the form may go away only in a later turn of the
        // event loop, so this is retried.
        QTRY_VERIFY(!manager.addForm());
    }
};

BRINDLET_TEST(TestProfileMenuAndForm)
#include "tst_ProfileMenuAndForm.moc"
