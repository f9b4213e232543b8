/*
 * Drives the settings window and its kit of controls as real widgets in headless mode and checks
 * what they show, store and report. Window-level tests build a Window, act on its controller, then
 * read the result from the navigation, the settings store or widgets found by object name.
 * Kit-level tests create one control on its own and listen to its signals. Application palette and
 * text scale are shared by the whole process, so a test that changes them puts them back. Where
 * layout or animation finishes later, the QTRY macros wait for the result instead of reading it at
 * once.
 */
#include "TestRegistry.h"

#include "app/Environment/ServiceTrace.h"
#include "app/Kit/ReorderDrag.h"
#include "app/Kit/Settings/AdvancedSections.h"
#include "app/Kit/Settings/ChoiceCardsRow.h"
#include "app/Kit/Settings/DisclosureButton.h"
#include "app/Kit/Settings/DisclosureRow.h"
#include "app/Kit/Settings/GroupDivider.h"
#include "app/Kit/Settings/PanelPicture.h"
#include "app/Kit/Settings/ReorderableRows.h"
#include "app/Kit/Settings/SettingBinding.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "app/Kit/Settings/SettingsForm.h"
#include "app/Kit/Settings/SettingsMenuButton.h"
#include "app/Kit/Settings/SettingsSlider.h"
#include "app/Kit/SettingsSwitch.h"
#include "app/Look/Theme.h"
#include "app/Settings/SettingsPaneList.h"
#include "app/Settings/SettingsRootView.h"
#include "app/Settings/SettingsSidebar.h"
#include "app/Settings/SettingsSidebarRow.h"
#include "app/Settings/SettingsWindowController.h"
#include "core/BuildInfo.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsDocument.h"
#include "core/Settings/SettingsNavigation.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/Displays/Displays.h"
#include "platform/Headless/Headless.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace brindlet;

namespace {

// The controller is initialised from the members above it, so it has to stay declared last. C++
// destroys members in reverse order, which means the controller goes before the store, trace and
// displays it was given.
struct Window {
    SettingsStore settings{SettingsDocument(), nullptr};
    ServiceTrace trace;
    BuildInfo build{DistributionChannel::direct, QStringLiteral("app.brindlet.Brindlet.test"),
                    QStringLiteral("0.9"), QStringLiteral("412")};
    std::unique_ptr<Displays> displays = Displays::make(QSizeF(1512, 982), false);
    SettingsWindowController controller;

    // A test that needs its own pane content passes a view factory, for example for the general
    // pane; with the default argument no factory is set.
    explicit Window(SettingsPaneList::Views views = {})
        : controller({settings, trace, build, *displays}, SettingsPaneList::make(views)) {}
};

// Object names in display order. Each has the form "settings.pane." plus the id that the
// controller's select() takes, so one comparison covers both which panes exist and their order.
QStringList rowIDs(const SettingsSidebar& sidebar) {
    QStringList ids;
    for (const SettingsSidebarRow* row : sidebar.rows())
        ids.append(row->objectName());
    return ids;
}

// A long General pane, to scroll.
QWidget* longForm(SettingsNavigation& navigation) {
    // Created without a parent widget and handed to the caller, as a pane factory is expected to
    // do.
    auto* form = new SettingsForm(&navigation);
    QList<SettingsSection> sections;
    // Twelve sections of two rows are taller than the 500 px window the scrolling test uses,
    // leaving more than 300 px to scroll.
    for (int i = 0; i < 12; ++i)
        sections.append({QStringLiteral("Section %1").arg(i),
                         {SettingsForm::row(QStringLiteral("Row"), QStringLiteral("Detail"), nullptr),
                          SettingsForm::row(QStringLiteral("Another"), {}, nullptr)},
                         {},
                         std::nullopt,
                         nullptr});
    form->setSections(sections);
    return form;
}

} // namespace

// Qt Test runs each private slot as a test, apart from initTestCase, which runs once before them,
// and the slots ending in _data, which supply the rows for the test of the same name.
class TestSettingsWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Headless mode and the scripted dialogs are set before a test creates its first widget.
        // The scripted dialogs record a menu instead of opening it, and aMenuButtonPopsItsOptions
        // reads that record.
        Headless::setOn(true);
        Dialogs::install(std::make_unique<ScriptedDialogs>());
    }

    // The expected line is made of the version, then "Beta" for versions such as 0.9, then a word
    // for the identifiers ending in .dev or .new.
    void versionLine_data() {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("line");
        QTest::newRow("release 1.4") << "app.brindlet.Brindlet"
                                     << "1.4"
                                     << "Version 1.4";
        QTest::newRow("dev 0.9") << "app.brindlet.Brindlet.dev"
                                 << "0.9"
                                 << "Version 0.9 · Beta · Dev";
        QTest::newRow("new 0.9") << "app.brindlet.Brindlet.new"
                                 << "0.9"
                                 << "Version 0.9 · Beta · New";
        // The .test ending adds no word of its own, and 2.0 is not a beta, so the bare version
        // remains.
        QTest::newRow("test 2.0") << "app.brindlet.Brindlet.test"
                                  << "2.0"
                                  << "Version 2.0";
        // A version that cannot be read as a number still appears as written and is marked as
        // beta.
        QTest::newRow("no number") << "app.brindlet.Brindlet"
                                   << "next"
                                   << "Version next · Beta";
    }
    void versionLine() {
        QFETCH(QString, identifier);
        QFETCH(QString, version);
        QFETCH(QString, line);
        // Channel and build number are the same for each row, so differences in the line come from
        // the identifier and version alone.
        const BuildInfo build(DistributionChannel::direct, identifier, version, QStringLiteral("1"));
        QCOMPARE(SettingsWindowController::versionLine(build), line);
    }

    void madeAtItsPlaceAndSize() {
        Window w;
        QWidget* window = w.controller.window();
        QCOMPARE(window->objectName(), QStringLiteral("settings"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Brindlet Settings"));
        QCOMPARE(window->size(), QSize(800, 660));
        QCOMPARE(window->minimumSize(), QSize(512, 420));
        // The display's frame is in the platform's coordinates, while a widget's pos() is in Qt's,
        // so it is converted before the two are compared.
        const QRectF frame = w.displays->coordinates().toQt(w.displays->all().first().frame);
        QCOMPARE(window->pos(), frame.topLeft().toPoint() + QPoint(40, 40));
        QCOMPARE(w.controller.navigation().selected(), QStringLiteral("general"));
    }

    void selectsKnownPanesOnly() {
        Window w;
        // The spy is attached before the first call, so the zero count below covers both the
        // refused pane and the one already selected.
        QSignalSpy told(&w.controller.navigation(), &SettingsNavigation::selectedChanged);
        QVERIFY(!w.controller.select(QStringLiteral("sounds")));
        QCOMPARE(w.controller.navigation().selected(), QStringLiteral("general"));
        // Selecting the current pane succeeds but is no change: true is returned and
        // selectedChanged stays silent.
        QVERIFY(w.controller.select(QStringLiteral("general")));
        QCOMPARE(told.count(), 0);
        QVERIFY(w.controller.select(QStringLiteral("pages")));
        QCOMPARE(told.count(), 1);
        // The header is read straight after select() without running the event loop, so the title
        // has to follow the selection synchronously.
        auto* title = w.controller.rootView()->findChild<QLabel*>(QStringLiteral("settings.header.title"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Pages"));
    }

    void sidebarGroupsAndNarrows() {
        Window w;
        w.controller.show(false);
        // The window must be on screen before the clicks and width checks below, so that its rows
        // have been laid out and have real positions.
        QVERIFY(QTest::qWaitForWindowExposed(w.controller.window()));
        SettingsSidebar* sidebar = w.controller.rootView()->sidebar();
        QCOMPARE(rowIDs(*sidebar),
                 (QStringList{"settings.pane.general", "settings.pane.profiles", "settings.pane.files",
                              "settings.pane.notes", "settings.pane.clipboard", "settings.pane.calendar",
                              "settings.pane.pages", "settings.pane.shortcuts"}));
        QCOMPARE(sidebar->width(), 208);
        QVERIFY(sidebar->rows().first()->isSelected());
        // Indexes count from zero across the groups, so 4 is the fifth row, clipboard.
        QTest::mouseClick(sidebar->rows()[4], Qt::LeftButton);
        QCOMPARE(w.controller.navigation().selected(), QStringLiteral("clipboard"));
        QVERIFY(sidebar->rows()[4]->isSelected() && !sidebar->rows().first()->isSelected());

        // The limit is at 700: that width still gives the full sidebar, and one pixel less gives
        // the 60 px one. Testing both sides catches an off-by-one in the comparison.
        w.controller.window()->resize(700, 600);
        QTRY_COMPARE(w.controller.rootView()->sidebar()->width(), 208);
        w.controller.window()->resize(699, 600);
        QTRY_COMPARE(w.controller.rootView()->sidebar()->width(), 60);
        // Fetched again, so that the checks below do not depend on the earlier sidebar object
        // having survived the change of width.
        sidebar = w.controller.rootView()->sidebar();
        QVERIFY(sidebar->isCompact());
        QCOMPARE(sidebar->rows().first()->size(), QSize(40, 32));
        // A compact row is only 40 px wide, so the pane's name has to be available as a tool tip.
        QCOMPARE(sidebar->rows().first()->toolTip(), QStringLiteral("General"));
        // The clipboard row was selected in the wide sidebar, and narrowing must not lose that.
        QVERIFY(sidebar->rows()[4]->isSelected());
    }

    // A live switch to dark: the quiet texts of the sidebar (group titles, version line) and of the
    // pane's header read light on the dark window, as they do when the window is made dark.
    void quietTextsFollowALiveSwitchToDark() {
        Window w;
        w.controller.show(false);
        QVERIFY(QTest::qWaitForWindowExposed(w.controller.window()));
        const QPalette light = QApplication::palette();
        // A failing QVERIFY returns from the function early. The guard restores the palette on
        // that path too, so later tests do not run dark.
        const auto restore = qScopeGuard([&light] { QApplication::setPalette(light); });
        QPalette dark = light;
        dark.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
        dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
        dark.setColor(QPalette::Base, QColor(0x28, 0x28, 0x28));
        QApplication::setPalette(dark);
        // Lets pending work from the palette change run before the label colours are read.
        QCoreApplication::processEvents();

        QList<QLabel*> quiet = w.controller.rootView()->sidebar()->findChildren<QLabel*>();
        quiet.append(w.controller.rootView()->findChild<QLabel*>(QStringLiteral("settings.header.summary")));
        // Without a minimum count the loop below could pass by looking at too few labels, or at
        // none.
        QVERIFY(quiet.size() >= 4);
        // Lightness runs from 0 to 255, so above 128 means lighter than the middle. Quiet text may
        // be dimmer than the 0xf0 grey of the palette but must not keep a dark colour from the
        // light look. Labels without text are skipped, as they have nothing to read.
        for (const QLabel* label : quiet)
            if (!label->text().isEmpty())
                QVERIFY2(label->palette().color(QPalette::WindowText).lightness() > 128,
                         qPrintable(label->text()));
        QVERIFY(w.controller.window()->grab().save(
            test::artifactsPath(QStringLiteral("settings-dark-live.png"))));
    }

    void closingCountsTheWelcomeAsShown() {
        Window w;
        // Turned on first, so that the check after closing proves that closing turns it off again.
        w.controller.setRevealsTestVersions(true);
        int closes = 0;
        connect(&w.controller, &SettingsWindowController::closing, &w.controller, [&] { ++closes; });
        w.controller.show(false);
        w.controller.window()->close();
        QCOMPARE(closes, 1);
        QVERIFY(!w.controller.revealsTestVersions());
        QVERIFY(w.settings.value(Setting::welcomeShown()));
        // Closing leaves the controller with its window rather than taking it away.
        QVERIFY(w.controller.window());
    }

    // A new text size rebuilds the content and brings the pane back to its place, in proportion.
    void aTextSizeChangeKeepsTheScrollPlace() {
        SettingsPaneList::Views views;
        views.general = longForm;
        Window w(views);
        w.controller.window()->resize(800, 500);
        w.controller.show(false);
        QVERIFY(QTest::qWaitForWindowExposed(w.controller.window()));
        auto* form = w.controller.rootView()->findChild<QScrollArea*>(QStringLiteral("settings.form"));
        QVERIFY(form);
        // The scroll range exists only after layout has run. Setting 300 before that would be
        // clamped to the smaller maximum of the moment.
        QTRY_VERIFY(form->verticalScrollBar()->maximum() > 300);
        form->verticalScrollBar()->setValue(300);
        // Height of the content at the old text size, the base for the proportion checked below.
        const double before = form->widget()->height();
        w.settings.set(Setting::textSize(), TextSize::larger);
        Theme::setTextScale(1.3);
        // A rebuilt form is a different object, so the wait ends when the lookup by name no longer
        // finds the old one. The old pointer is then replaced and not used again.
        QTRY_VERIFY(w.controller.rootView()->findChild<QScrollArea*>(QStringLiteral("settings.form")) !=
                    form);
        form = w.controller.rootView()->findChild<QScrollArea*>(QStringLiteral("settings.form"));
        QTRY_VERIFY(form->verticalScrollBar()->value() > 0);
        // The place scales with the content: if the form grew from 2000 to 2600 px, an offset of
        // 300 would become 300 * 2600 / 2000 = 390.
        QCOMPARE(form->verticalScrollBar()->value(), qRound(300 * form->widget()->height() / before));
        // No offset may be left in the navigation once the place has been restored.
        QCOMPARE(w.controller.navigation().scrollOffset, 0.0);
        // The scale belongs to Theme and not to this window, so it would otherwise carry over into
        // the next tests.
        Theme::setTextScale(1);
    }

    void formGathersTheAdvancedRun() {
        SettingsNavigation navigation(QStringLiteral("general"));
        SettingsForm form(&navigation);
        const auto rows = [](int count) {
            QList<QWidget*> out;
            for (int i = 0; i < count; ++i)
                out.append(SettingsForm::row(QStringLiteral("Row %1").arg(i), {}, nullptr));
            return out;
        };
        auto* bar = new QWidget;
        // The fields of a section are title, rows, note below, advanced part and the bar widget.
        // The bar and the advanced section that follows it are joined, so these four sections make
        // three blocks.
        form.setSections({{{}, rows(1), {}, std::nullopt, nullptr},
                          {{}, {}, {}, AdvancedPart::bar, bar},
                          {{}, rows(3), {}, AdvancedPart::section, nullptr},
                          {QStringLiteral("After"), rows(1), {}, std::nullopt, nullptr}});
        const QList<QWidget*> blocks = form.blocks();
        QCOMPARE(blocks.size(), 3);
        QCOMPARE(blocks[1]->objectName(), QStringLiteral("settings.advanced"));
        // The joined block has 14 px below its open card. The lone bar further down has no card
        // under it and gets no margin.
        QCOMPARE(blocks[1]->layout()->contentsMargins().bottom(), 14);
        QCOMPARE(bar->parentWidget(), blocks[1]);
        // Three rows, two hairlines.
        auto* open = blocks[1]->findChild<QWidget*>(QStringLiteral("settings.card"));
        // Only direct children are counted, so labels inside the rows do not add to the five.
        QCOMPARE(open->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 5);

        auto* lone = new QWidget;
        form.setSections({{{}, {}, {}, AdvancedPart::bar, lone}});
        QCOMPARE(form.blocks().first()->layout()->contentsMargins().bottom(), 0);
    }

    void controlsFollowTheirKeys() {
        SettingsStore settings(SettingsDocument(), nullptr);
        auto* first = new SettingsSwitch;
        auto* second = new SettingsSwitch;
        // Two switches share one key, which shows that a click travels through the store and back
        // out to the other control.
        SettingBinding::bind(first, settings, Setting::closeOnScrollUp());
        SettingBinding::bind(second, settings, Setting::closeOnScrollUp());
        // The binding names the control after its key, so tests and other code can find it by that
        // name.
        QCOMPARE(first->objectName(), QStringLiteral("setting.closing.scrollUp"));
        QVERIFY(first->isChecked());
        first->click();
        QVERIFY(!settings.value(Setting::closeOnScrollUp()));
        QVERIFY(!second->isChecked());
        // A change from elsewhere (an import, a profile) shows at once.
        settings.set(Setting::closeOnScrollUp(), true);
        QVERIFY(first->isChecked() && second->isChecked());

        // The delay accepts 0 to 3000: a refused value springs back and tells nobody.
        auto* delay = new SettingsSlider(0, 5000, 250);
        SettingBinding::bind(delay, settings, Setting::pointerLeaveDelay());
        // 450 is not a multiple of the slider's step of 250, yet it is shown as stored: binding
        // must not round a value the user has not touched.
        QCOMPARE(delay->value(), 450.0);
        int told = 0;
        const SettingsObservation watching = settings.observe(std::nullopt, [&](const QString&) { ++told; });
        // 4000 is inside the slider's own range of 0 to 5000 and on its step, so it is the setting
        // that refuses it, not the slider.
        delay->set(4000);
        QCOMPARE(delay->value(), 450.0);
        QCOMPARE(told, 0);
        // Snaps to the nearest step: 760 / 250 is 3.04, which rounds to 3 steps, or 750.
        delay->set(760);
        QCOMPARE(settings.value(Setting::pointerLeaveDelay()), qint64(750));
        // The controls have no parent to delete them, so they are deleted here, while the store
        // they are bound to still exists.
        delete first;
        delete second;
        delete delay;
    }

    void aSwitchTakesClicksJustOutsideItsFace() {
        SettingsSwitch toggle;
        // The switch is never shown or laid out here, so it needs its size set before a click
        // position means anything.
        toggle.resize(toggle.sizeHint());
        QCOMPARE(toggle.size(), QSize(48, 32));
        // The face starts 5 px in: a click 4 px left of it flips the switch.
        QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(1, 16));
        QVERIFY(toggle.isChecked());
        // After a click the knob slides, so its end position is waited for. The check after
        // setChecked() below reads it without waiting.
        QTRY_COMPARE(toggle.knobPosition(), 1.0);
        // Shown from elsewhere, the value is simply there.
        toggle.setChecked(false);
        QCOMPARE(toggle.knobPosition(), 0.0);
    }

    // The kit as a pane shows it: build/artifacts/settings-kit.png.
    void theKitOnScreen() {
        SettingsPaneList::Views views;
        // The factory is written before the store exists, so it captures this pointer by
        // reference. The pointer must be set before the Window is built, since the factory
        // dereferences it when the pane is made.
        SettingsStore* store = nullptr;
        views.general = [&store](SettingsNavigation& navigation) {
            auto* form = new SettingsForm(&navigation);
            auto* toggle = new SettingsSwitch;
            SettingBinding::bind(toggle, *store, Setting::closeOnScrollUp());
            auto* off = new SettingsSwitch;
            SettingBinding::bind(off, *store, Setting::closeOnAppSwitch());
            auto* delay = new SettingsSlider(0, 1500, 50);
            SettingBinding::bind(delay, *store, Setting::pointerLeaveDelay());
            delay->setFixedWidth(180);
            auto* style = new SettingsMenuButton({QStringLiteral("Cards"), QStringLiteral("Edge to Edge")},
                                                 QStringLiteral("Style"));
            style->setCurrent(0);
            auto* buttons = new QWidget;
            auto* line = new QHBoxLayout(buttons);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(new SettingsButton(QStringLiteral("Export…")));
            line->addWidget(
                new SettingsButton(QStringLiteral("Reset All"), SettingsButton::Kind::destructive));
            line->addWidget(new SettingsButton(QStringLiteral("Import…"), SettingsButton::Kind::prominent));
            const auto picture = [](bool dark) {
                // The flag is captured by value because the returned painter function is kept by
                // the card and runs long after picture() has returned.
                return [dark](QPainter& painter, const QRectF& frame) {
                    PanelPicture::draw(painter, frame,
                                       {PanelStyle::cards, LayoutMode::free, dark, ColourWash::blue, 4},
                                       Qt::blue);
                };
            };
            // The automatic card shows both looks: light is drawn over the whole frame, then dark
            // over the diagonal half. The order matters, as the second drawing covers the first.
            const auto both = [picture](QPainter& painter, const QRectF& frame) {
                picture(false)(painter, frame);
                // Save and restore keep the diagonal clip from affecting what is painted
                // afterwards, and IntersectClip respects a clip that is already set.
                painter.save();
                painter.setClipPath(diagonalHalf(frame), Qt::IntersectClip);
                picture(true)(painter, frame);
                painter.restore();
            };
            auto* appearance = new ChoiceCardsRow(QStringLiteral("Appearance"), {},
                                                  {{QStringLiteral("Automatic"), both},
                                                   {QStringLiteral("Light"), picture(false)},
                                                   {QStringLiteral("Dark"), picture(true)}});
            appearance->setSelected(0);
            form->setSections(
                {{QStringLiteral("Appearance"), {appearance}, {}, std::nullopt, nullptr},
                 {QStringLiteral("Closing"),
                  {SettingsForm::row(QStringLiteral("Scroll up to close"), {}, toggle),
                   SettingsForm::row(
                       QStringLiteral("Switching to another application (Alt+Tab)"),
                       QStringLiteral("Closes the panel when another window takes the keyboard."), off),
                   SettingsForm::row(QStringLiteral("Delay"), {}, delay)},
                  QStringLiteral("The panel stays while the pointer is over it."),
                  std::nullopt,
                  nullptr},
                 {QStringLiteral("Look"),
                  {SettingsForm::row(QStringLiteral("Style"), {}, style)},
                  {},
                  std::nullopt,
                  nullptr},
                 {{},
                  {SettingsForm::row(QStringLiteral("Settings"), {}, buttons)},
                  {},
                  std::nullopt,
                  nullptr}});
            return form;
        };
        // Declared before the Window, so this store outlives the controls bound to it. It is
        // separate from the Window's own store.
        SettingsStore settings(SettingsDocument(), nullptr);
        // One switch is turned off so that the saved picture shows both states next to each other.
        settings.set(Setting::closeOnAppSwitch(), false);
        store = &settings;
        Window w(views);
        w.controller.show(false);
        QVERIFY(QTest::qWaitForWindowExposed(w.controller.window()));
        QVERIFY(w.controller.window()->grab().save(test::artifactsPath(QStringLiteral("settings-kit.png"))));
    }

    // Rows 40, 40 and 60 high: the first dragged 21 down passes the second's middle.
    void rowsReorderByTheirGrips_data() {
        QTest::addColumn<int>("pinned");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("changeMidway");
        QTest::addColumn<QList<int>>("move");
        // The first row spans 0 to 40 and the second row's middle is at 60. Dragged 21 down, the
        // first row's lower edge reaches 61 and passes it; with 19 it stops at 59 and no move is
        // asked for.
        QTest::newRow("down past a middle") << 0 << 0 << 21.0 << false << QList<int>{0, 1};
        QTest::newRow("not past it") << 0 << 0 << 19.0 << false << QList<int>{};
        // The row would end above the top, but index 0 is pinned, so it stays at 1 and nothing is
        // reported.
        QTest::newRow("never above a pinned row") << 1 << 1 << -80.0 << false << QList<int>{};
        // A drag far beyond the list ends at the last index.
        QTest::newRow("to the end") << 0 << 0 << 300.0 << false << QList<int>{0, 2};
        // The first row goes away meanwhile: the dragged one is followed by its id.
        QTest::newRow("rows changed meanwhile") << 0 << 1 << 80.0 << true << QList<int>{0, 1};
    }
    void rowsReorderByTheirGrips() {
        QFETCH(int, pinned);
        QFETCH(int, index);
        QFETCH(double, dy);
        QFETCH(bool, changeMidway);
        QFETCH(QList<int>, move);
        const auto items = [](const QStringList& ids) {
            QList<ReorderableRows::Item> out;
            for (const QString& id : ids) {
                auto* view = new QWidget;
                // A row is 16 px higher than its view: 24 gives 40 and 44 gives 60, which adds up
                // to the 140 px the list is resized to.
                view->setFixedHeight(id == u"c" ? 44 : 24);
                out.append({id, view});
            }
            return out;
        };
        ReorderableRows rows(pinned, 24);
        rows.setItems(items({"a", "b", "c"}));
        rows.resize(300, 140);
        rows.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rows));
        QCOMPARE(rows.rows()[2]->height(), 60);
        QList<int> reported;
        connect(&rows, &ReorderableRows::moveRequested, &rows, [&](int from, int to) {
            reported = {from, to};
        });
        // 20 px below the row's top, in the middle of a 40 px row. Only the distance from this
        // point, dy, differs between cases.
        const QPointF press(9, rows.rows()[index]->y() + 20);
        rows.beginDrag(index, press);
        ReorderDrag* drag = rows.drag();
        if (pinned > index) {
            QVERIFY(!drag);
            return;
        }
        QVERIFY(drag);
        drag->pointerMoved(press + QPointF(0, dy), {});
        // The list changes between the last pointer move and the release, so the drop has to be
        // worked out against the new rows.
        if (changeMidway)
            rows.setItems(items({"b", "c"}));
        drag->pointerReleased(press + QPointF(0, dy), {});
        QCOMPARE(reported, move);
        // A drag only asks for a move. The rows keep their order until their owner answers with
        // setItems().
        QCOMPARE(rows.ids(), changeMidway ? QStringList({"b", "c"}) : QStringList({"a", "b", "c"}));
    }

    void keysMoveRowsWithinTheirRange() {
        ReorderableRows rows(1, 24);
        QList<ReorderableRows::Item> items;
        for (const char* id : {"a", "b", "c"})
            items.append({QString::fromLatin1(id), new QWidget});
        rows.setItems(items);
        QList<QList<int>> reported;
        connect(&rows, &ReorderableRows::moveRequested, &rows, [&](int from, int to) {
            reported.append({from, to});
        });
        // The first two calls are ignored: row 1 would move above the pinned row, and row 2 is
        // already last. The next two both refer to the original order, because a reported move
        // does not reorder the rows by itself.
        rows.moveUp(1);
        rows.moveDown(2);
        rows.moveDown(1);
        rows.moveUp(2);
        QCOMPARE(reported, (QList<QList<int>>{{1, 2}, {2, 1}}));
    }

    void disclosuresOpenAndClose() {
        const auto rows = [](int count) {
            QList<QWidget*> out;
            for (int i = 0; i < count; ++i)
                out.append(new QLabel(QStringLiteral("Calendar %1").arg(i)));
            return out;
        };
        DisclosureRow one(QStringLiteral("Calendars"), rows(1));
        DisclosureRow three(QStringLiteral("Calendars"), rows(3));
        // Dividers stand only between rows, so one row has none and three have two.
        QCOMPARE(one.content()->findChildren<GroupDivider*>().size(), 0);
        QCOMPARE(three.content()->findChildren<GroupDivider*>().size(), 2);
        QVERIFY(!three.isExpanded());
        QCOMPARE(three.titleButton()->accessibleDescription(), QStringLiteral("Closed"));
        three.titleButton()->click();
        // The row itself is never shown, so isVisible() would be false either way. isHidden()
        // tells whether the content was hidden explicitly.
        QVERIFY(three.isExpanded() && !three.content()->isHidden());
        QCOMPARE(three.titleButton()->accessibleDescription(), QStringLiteral("Open"));

        DisclosureButton button(QStringLiteral("Web apps"),
                                QStringLiteral("Mail, Calendar, Drive, Photos, Maps"));
        // 160 px is too narrow for the whole list of apps, so the shown summary is cut and ends in
        // an ellipsis.
        button.resize(160, button.sizeHint().height());
        QVERIFY(button.shownSummary().endsWith(QChar(0x2026)));
        button.click();
        // Once open, the button shows no summary at all.
        QCOMPARE(button.shownSummary(), QString());
        QCOMPARE(button.accessibleDescription(), QStringLiteral("Open"));
    }

    // Each pane keeps its own Advanced area open or closed while others are shown.
    void advancedAreasStayPerPane() {
        SettingsNavigation navigation(QStringLiteral("general"));
        SettingsForm form(&navigation);
        // Counts how often the advanced rows are built. A closed area must not build them.
        int built = 0;
        form.setBuilder([&] {
            return AdvancedSections::sections(&navigation, [&] {
                ++built;
                return QList<SettingsSection>{{{},
                                               {SettingsForm::row(QStringLiteral("Hidden"), {}, nullptr)},
                                               {},
                                               std::nullopt,
                                               nullptr}};
            });
        });
        QCOMPARE(built, 0);
        auto* bar = form.findChild<AdvancedSections*>();
        QVERIFY(bar);
        // Opening runs the form's builder again within the click, so the count can be read without
        // waiting.
        bar->click();
        QCOMPARE(built, 1);
        // The single label is the row's title; neither its empty detail text nor the bar adds
        // another.
        QCOMPARE(form.blocks().first()->findChildren<QLabel*>().size(), 1);
        // The open state is looked up for the selected pane, so switching to profiles reads closed
        // and returning to general reads open again.
        navigation.setSelected(QStringLiteral("profiles"));
        QVERIFY(!AdvancedSections::isOpen(&navigation));
        navigation.setSelected(QStringLiteral("general"));
        QVERIFY(AdvancedSections::isOpen(&navigation));

        // Without a navigation there is nowhere to keep the open state, so the bar stays closed
        // after a click.
        AdvancedSections alone(nullptr);
        alone.click();
        QVERIFY(!AdvancedSections::isOpen(nullptr));
        QCOMPARE(alone.accessibleDescription(), QStringLiteral("Closed"));
    }

    void choiceCardsChooseAndMakeRoom() {
        const auto picture = [](bool dark) {
            return [dark](QPainter& painter, const QRectF& frame) {
                PanelPicture::draw(painter, frame,
                                   {PanelStyle::cards, LayoutMode::columns, dark, ColourWash::none, 3},
                                   Qt::blue);
            };
        };
        ChoiceCardsRow row(
            QStringLiteral("Appearance"), {},
            {{QStringLiteral("Light"), picture(false)}, {QStringLiteral("Dark"), picture(true)}});
        QList<int> chosen;
        connect(&row, &ChoiceCardsRow::chosen, [&](int index) { chosen.append(index); });
        // Selecting from code is not a choice by the user, so it emits nothing: the list below
        // holds only the two clicks.
        row.setSelected(1);
        row.cards()[0]->click();
        row.cards()[1]->click();
        QCOMPARE(chosen, (QList<int>{0, 1}));
        QCOMPARE(row.cards()[0]->borderOpacity(), 0.25);

        row.resize(500, 100);
        // Shown before the resize checks because Qt holds back the resize event of a hidden
        // widget, and the cards would not be arranged again in time.
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QVERIFY(!row.isStacked());
        row.resize(260, 200);
        QVERIFY(row.isStacked());

        // A dark picture is dark in a light window.
        QImage image(92, 58, QImage::Format_ARGB32);
        // The white background stands for a light window, so a dark pixel can only come from the
        // picture.
        image.fill(Qt::white);
        QPainter painter(&image);
        picture(true)(painter, QRectF(0, 0, 92, 58));
        // Painting is ended before the pixels are read and before the image goes out of scope.
        painter.end();
        QCOMPARE(qGray(image.pixel(1, 1)), 38);
        // The half is the lower right triangle, from top right to bottom right to bottom left and
        // back to the start.
        QCOMPARE(diagonalHalf(QRectF(0, 0, 92, 58)).toFillPolygon(),
                 QPolygonF({{92, 0}, {92, 58}, {0, 58}, {92, 0}}));
    }

    void aMenuButtonPopsItsOptions() {
        SettingsMenuButton button({QStringLiteral("Cards"), QStringLiteral("Edge to Edge")},
                                  QStringLiteral("Style"));
        button.setCurrent(1);
        QCOMPARE(button.text(), QStringLiteral("Edge to Edge"));
        button.click();
        QCOMPARE(Dialogs::current().recorded().last(), QStringLiteral("menu: Cards, Edge to Edge"));
        // No option was picked from the recorded menu, so the current one is unchanged.
        QCOMPARE(button.current(), 1);
        // An index beyond the two options leaves the button without text.
        button.setCurrent(7);
        QCOMPARE(button.text(), QString());
    }
};

// The class with Q_OBJECT is defined in a source file, so the generated moc code has to be
// included below, after the class.
BRINDLET_TEST(TestSettingsWindow)
#include "tst_SettingsWindow.moc"
