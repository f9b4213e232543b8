// Before X11's headers, whose macros clash with its names.
#include <QStyleOption>

#include "Reach.h"
#include "TestRegistry.h"
#include "app/AppController.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "app/Kit/Settings/SettingsForm.h"
#include "app/Look/Motion.h"
#include "app/Profiles/ProfileForm.h"
#include "app/Profiles/ProfileManager.h"
#include "app/Profiles/ProfileRow.h"
#include "app/Profiles/ProfilesModule.h"
#include "app/Profiles/ProfilesPane.h"
#include "app/Settings/SettingsModule.h"
#include "app/Settings/SettingsRootView.h"
#include "app/Settings/SettingsSidebar.h"
#include "app/Settings/SettingsSidebarRow.h"
#include "app/Settings/SettingsWindowController.h"
#include "app/x11/XTestPointer.h"
#include "core/Calendar/FakeCalendarSource.h"
#include "core/Pages/PageColumn.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsNavigation.h"
#include "core/Settings/SettingsStore.h"
#include "core/Settings/TextSize.h"
#include "core/Settings/ThemeChoice.h"
#include "core/Timers/ManualClock.h"
#include "platform/Desktop/InMemoryDesktopEvents.h"
#include "platform/Desktop/InMemoryDesktopFocus.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/HandOff/InMemoryHandOff.h"
#include "platform/HotKeys/InMemoryHotKeyService.h"
#include "platform/Language/AppLanguage.h"
#include "platform/Language/InMemoryProcessLauncher.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>
#include <algorithm>

Q_DECLARE_METATYPE(brindlet::TextSize)

using namespace brindlet;
using namespace brindlet::test;
using namespace Qt::StringLiterals;

namespace {

// The application in a language, a theme and a text size, its language installed as a start
// installs it.
struct LanguageApp {
    QTemporaryDir folder;
    QTemporaryDir preferences;
    ManualClock clock;
    std::unique_ptr<AppController> app;

    LanguageApp(const QString& code, ThemeChoice theme, TextSize size) {
        Dialogs::install(std::make_unique<ScriptedDialogs>());
        auto language = std::make_shared<AppLanguage>(preferences.path());
        (void)language->setChosen(code);
        language->install();
        LaunchOptions options;
        options.testMode = true;
        const BuildInfo build(DistributionChannel::direct,
                              QString::fromLatin1(BuildInfo::testBundleIdentifier), u"1.2"_s,
                              u"2026.1025.0"_s);
        auto settings = std::make_unique<SettingsStore>(SettingsDocument(), nullptr, clock);
        settings->set(Setting::welcomeShown(), true);
        settings->set(Setting::textSize(), size);
        settings->set(Setting::theme(), theme);
        const PageEntry page{u"p-1"_s, u"https://calendar.example.org/week/overview"_s,
                             u"Kalenderübersicht"_s};
        const PageColumn pages(u"c-1"_s, {page});
        settings->set(Setting::pageColumns(), {pages});
        // A profile row names every column it shows: a long line to cut.
        QStringList shown;
        for (const ColumnID& id : ColumnID::builtIn)
            shown << id.rawValue;
        settings->set(Setting::visibleColumns(), shown << pages.columnID().rawValue);
        AppPlatform platform;
        platform.clock = &clock;
        platform.hotKeys = std::make_shared<InMemoryHotKeyService>();
        platform.handOff = std::make_shared<InMemoryHandOff>();
        platform.launcher = std::make_shared<InMemoryProcessLauncher>();
        platform.focus = std::make_shared<InMemoryDesktopFocus>();
        platform.events = std::make_shared<InMemoryDesktopEvents>();
        platform.language = language;
        platform.makeCalendarSource = [this](const QString&) {
            return std::make_unique<FakeCalendarSource>(clock, CalendarMath::current());
        };
        app = std::make_unique<AppController>(build, options, DataRoot(folder.path()), std::move(settings),
                                              std::nullopt, AppController::MakeUpdateDriver(), nullptr,
                                              platform);
    }
};

SettingsForm* shownForm(QWidget* window) {
    for (SettingsForm* form : window->findChildren<SettingsForm*>())
        if (form->isVisible())
            return form;
    return nullptr;
}

// What a user of the form cannot see whole: content wider than the viewport, a shown widget without
// size, one reaching past the content (across the viewport's width, along the content's height, so
// scrolling down reaches it) or past a widget holding it, or a text shorter than its lines need: a
// label's, or a settings button's title that it cuts where it is narrower than it asks to be.
QStringList unseen(SettingsForm& form) {
    QStringList found;
    QWidget* content = form.widget();
    const int viewportWidth = form.viewport()->width();
    if (content->width() > viewportWidth)
        found << u"content %1 wide in a viewport of %2"_s.arg(content->width()).arg(viewportWidth);
    const QRect room(0, 0, viewportWidth, content->height());
    // Only the outermost of the widgets out of place: those inside it follow it.
    QSet<const QWidget*> out;
    for (QWidget* widget : content->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(content))
            continue;
        auto* label = qobject_cast<QLabel*>(widget);
        const QString name = label ? label->text() : widget->objectName();
        const QString kind = QString::fromLatin1(widget->metaObject()->className());
        const QString what = u"%1 \"%2\" %3x%4"_s.arg(kind, name).arg(widget->width()).arg(widget->height());
        if (widget->width() <= 0 || widget->height() <= 0) {
            found << u"empty "_s + what;
            continue;
        }
        // What its holders and the content leave of it to be seen.
        QRect seen = room;
        for (QWidget* holder = widget->parentWidget(); holder && holder != content;
             holder = holder->parentWidget())
            seen &= QRect(holder->mapTo(content, QPoint(0, 0)), holder->size());
        const QRect place(widget->mapTo(content, QPoint(0, 0)), widget->size());
        if (!seen.contains(place)) {
            out.insert(widget);
            if (out.contains(widget->parentWidget()))
                continue;
            found << u"%1 at (%2,%3 %4x%5) beyond (%6,%7 %8x%9)"_s.arg(what)
                         .arg(place.x())
                         .arg(place.y())
                         .arg(place.width())
                         .arg(place.height())
                         .arg(seen.x())
                         .arg(seen.y())
                         .arg(seen.width())
                         .arg(seen.height());
        }
        if (auto* button = qobject_cast<const SettingsButton*>(widget)) {
            if (button->hasHeightForWidth() ? button->heightForWidth(button->width()) > button->height()
                                            : button->width() < button->sizeHint().width())
                found << u"cut "_s + what +
                             u" \"%1\""_s.arg(button->text().isEmpty() ? button->accessibleName()
                                                                       : button->text());
            continue;
        }
        if (!label || !label->pixmap().isNull() || label->text().isEmpty() ||
            label->textFormat() == Qt::RichText)
            continue;
        const QRect text = label->contentsRect();
        bool cut = false;
        if (label->wordWrap())
            cut = label->heightForWidth(label->width()) > label->height();
        else
            cut = label->fontMetrics().height() > text.height() ||
                  (!label->property("brindletCut").isValid() &&
                   label->fontMetrics().horizontalAdvance(label->text()) > text.width() + 1);
        if (cut)
            found << u"cut "_s + what;
    }
    return found;
}

// The controls of the profile rows a user cannot use whole: reaching past the viewport at either
// side, or given less room than they ask for. Below the rows' edge is fine: it clips while the rows
// grow, and the form scrolls.
QStringList squeezedOrOutside(const QWidget& rows, const QWidget& viewport) {
    QStringList found;
    for (const QWidget* widget : rows.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&rows))
            continue;
        auto* label = qobject_cast<const QLabel*>(widget);
        const QString what = u"%1 \"%2\" %3x%4"_s
                                 .arg(QString::fromLatin1(widget->metaObject()->className()),
                                      label ? label->text() : widget->objectName())
                                 .arg(widget->width())
                                 .arg(widget->height());
        const int left = widget->mapTo(&viewport, QPoint(0, 0)).x();
        if (left < 0 || left + widget->width() > viewport.width())
            found << u"%1 across %2 to %3 of %4"_s.arg(what)
                         .arg(left)
                         .arg(left + widget->width())
                         .arg(viewport.width());
        const QSize hint = widget->sizeHint();
        const int height =
            widget->hasHeightForWidth() ? widget->heightForWidth(widget->width()) : hint.height();
        const int tall = std::clamp(height, widget->minimumHeight(), widget->maximumHeight());
        // A minimum width of its own (a text cut on purpose) stands for its hint, as in layouts.
        const int wide = widget->minimumWidth() > 0
                             ? widget->minimumWidth()
                             : std::min(widget->minimumSizeHint().width(), widget->maximumWidth());
        if (widget->height() < tall || widget->width() < wide)
            found << u"%1 squeezed from %2x%3"_s.arg(what).arg(wide).arg(tall);
    }
    return found;
}

} // namespace

class TestSettingsGermanOnX11 : public QObject {
    Q_OBJECT

    // The application of the rows before, kept while the language, the theme and the text size stay.
    std::unique_ptr<LanguageApp> m_app;
    QString m_made;

    SettingsWindowController& controller(const QString& language, bool dark,
                                         TextSize size = TextSize::larger) {
        const QString wanted = language + (dark ? u" dark "_s : u" light "_s) + QString::number(int(size));
        if (!m_app || m_made != wanted) {
            m_app.reset();
            m_app =
                std::make_unique<LanguageApp>(language, dark ? ThemeChoice::dark : ThemeChoice::light, size);
            m_made = wanted;
            m_app->app->start();
            m_app->app->showSettings(u"general"_s, {});
        }
        return *m_app->app->settingsWindow()->window();
    }

private slots:
    void init() { BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display"); }
    void cleanupTestCase() { m_app.reset(); }

    void everyPaneStaysInside_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("pane");
        QTest::addColumn<TextSize>("textSize");
        QTest::addColumn<QSize>("size");
        for (const auto& [language, dark] : {std::pair{u"de"_s, true}, {u"de"_s, false}, {u"en"_s, false}})
            for (const QString& pane : {u"general"_s, u"profiles"_s, u"files"_s, u"notes"_s, u"clipboard"_s,
                                        u"calendar"_s, u"pages"_s, u"shortcuts"_s})
                QTest::addRow("%s %s %s", qPrintable(language), dark ? "dark" : "light", qPrintable(pane))
                    << language << dark << pane << TextSize::larger << QSize(800, 660);
        // The smallest window: a profile row's buttons and the add button have the least room there.
        for (const QString& language : {u"de"_s, u"en"_s})
            for (const bool dark : {false, true})
                for (const TextSize textSize : {TextSize::standard, TextSize::larger})
                    QTest::addRow("%s %s profiles %s 512x420", qPrintable(language), dark ? "dark" : "light",
                                  textSize == TextSize::larger ? "larger" : "standard")
                        << language << dark << u"profiles"_s << textSize << QSize(512, 420);
    }

    // German (and English), the Advanced parts open, in a window of 800 by 660 at the largest text
    // size and, for the Profiles pane, in the smallest window at the standard and the largest text
    // size: every control of the pane, an open profile row's too, lies wholly inside the form and
    // every text shows whole or is cut on purpose.
    void everyPaneStaysInside() {
        QFETCH(QString, language);
        QFETCH(bool, dark);
        QFETCH(QString, pane);
        QFETCH(TextSize, textSize);
        QFETCH(QSize, size);
        SettingsWindowController& shown = controller(language, dark, textSize);
        QWidget* window = shown.window();
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(window->size(), size);
        shown.navigation().setAdvancedOpen(
            {u"general"_s, u"files"_s, u"notes"_s, u"pages"_s, u"clipboard"_s, u"calendar"_s});
        QVERIFY(shown.select(pane));
        auto* profiles = pane == u"profiles" ? window->findChild<ProfilesPane*>() : nullptr;
        // No longer easing and laid out at the height the rows ask for.
        const auto rowsSettled = [profiles] {
            ReorderableRows* rows = profiles->rows();
            return !rows->findChild<QVariantAnimation*>(QLatin1String(Motion::resizeName)) &&
                   rows->height() == Motion::heightFor(rows, rows->width());
        };
        if (pane == u"profiles") {
            QVERIFY(profiles);
            const QString active = m_app->app->settings().value(Setting::activeProfile());
            if (!profiles->row(active) || !profiles->row(active)->isExpanded())
                profiles->toggle(active);
            // Open and shown.
            QTRY_VERIFY(profiles->row(active) && profiles->row(active)->isExpanded() &&
                        profiles->row(active)
                            ->findChild<QWidget*>(u"profile.%1.settings"_s.arg(active))
                            ->isVisible() &&
                        rowsSettled());
        }
        SettingsForm* form = nullptr;
        QTRY_VERIFY((form = shownForm(window)));
        // The layouts the event loop has still to run, as it runs them before painting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QString shot =
            u"settings-%1-%2-%3-%4"_s.arg(language, dark ? u"dark"_s : u"light"_s,
                                          textSize == TextSize::larger ? u"larger"_s : u"standard"_s, pane);
        if (size != QSize(800, 660))
            shot += u"-%1x%2"_s.arg(size.width()).arg(size.height());
        QVERIFY(window->grab().save(artifactsPath(shot + u".png"_s)));
        if (pane == u"profiles") {
            // The open row's last line too, and the add button under it.
            QWidget* reset = form->widget()->findChild<QWidget*>(u"profile.default.reset"_s);
            QVERIFY(reset);
            form->ensureWidgetVisible(profiles->addButton());
            form->ensureWidgetVisible(reset);
            // The rows may settle to a new height a turn of the event loop after scrolling.
            QTRY_VERIFY(rowsSettled());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QVERIFY(window->grab().save(artifactsPath(shot + u"-end.png"_s)));
        }
        // The sidebar's titles show whole: the sidebar is as wide as its widest title asks. The
        // smallest window's sidebar shows only the symbols.
        const SettingsSidebar* sidebar = shown.rootView()->sidebar();
        QCOMPARE(sidebar->isCompact(), size == QSize(512, 420));
        for (const SettingsSidebarRow* row : sidebar->rows())
            QCOMPARE(row->shownTitle(), sidebar->isCompact() ? QString() : row->accessibleName());
        const QStringList problems = unseen(*form);
        for (const QString& problem : problems)
            qWarning().noquote() << problem;
        QVERIFY2(problems.isEmpty(), "controls outside the form or texts cut: see the lines above");
    }

    // German at the largest text size, 800 by 660: a profile row that opens eases to its height
    // with every control of the rows across the form and as large as it asks to be, at each step
    // on the way as painted and once open.
    // In the dark, the window opened on General (whose row takes the focus then) and another row
    // clicked: only the selected row looks chosen, General's row shows no focus frame on screen.
    void onlyTheSelectedRowLooksChosen() {
        SettingsWindowController& shown = controller(u"en"_s, true, TextSize::standard);
        QWidget* window = shown.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(shown.select(u"general"_s));
        const SettingsSidebar* sidebar = shown.rootView()->sidebar();
        SettingsSidebarRow* general = nullptr;
        SettingsSidebarRow* other = nullptr;
        for (SettingsSidebarRow* row : sidebar->rows()) {
            if (row->objectName() == u"settings.pane.general"_s)
                general = row;
            else if (!other)
                other = row;
        }
        QVERIFY(general && other);
        window->move(100, 100);
        QTRY_COMPARE(window->pos(), QPoint(100, 100));
        window->raise();
        window->activateWindow();
        general->setFocus(Qt::ActiveWindowFocusReason);
        QTRY_VERIFY(general->hasFocus());

        test::XTestPointer pointer;
        QVERIFY(pointer.isOpen());
        pointer.moveTo(other->mapToGlobal(other->rect().center()));
        QTRY_VERIFY(other->underMouse());
        pointer.button(true);
        pointer.button(false);
        QTRY_VERIFY(other->isSelected() && !general->isSelected());
        const QColor highlight = general->palette().color(QPalette::Highlight);
        const QRect place(general->mapToGlobal(QPoint(0, 0)), general->size());
        const auto framed = [&] {
            const QImage shot = QGuiApplication::primaryScreen()
                                    ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                                    .toImage();
            int near = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor pixel = shot.pixelColor(x, y);
                    if (std::abs(pixel.red() - highlight.red()) +
                            std::abs(pixel.green() - highlight.green()) +
                            std::abs(pixel.blue() - highlight.blue()) <
                        40)
                        ++near;
                }
            return near;
        };
        QTRY_VERIFY(general->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->grab().save(test::artifactsPath(u"settings-sidebar-dark-selected.png"_s)));
        QVERIFY2(framed() < general->height(), "the General row shows a focus frame");
    }

    void anOpeningRowKeepsItsControlsWhole() {
        SettingsWindowController& shown = controller(u"de"_s, true);
        QWidget* window = shown.window();
        window->resize(800, 660);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(window->size(), QSize(800, 660));
        QVERIFY(shown.select(u"profiles"_s));
        auto* profiles = window->findChild<ProfilesPane*>();
        QVERIFY(profiles);
        const QString active = m_app->app->settings().value(Setting::activeProfile());
        ReorderableRows* rows = profiles->rows();
        const auto motion = [rows] {
            return rows->findChild<QVariantAnimation*>(QLatin1String(Motion::resizeName));
        };
        const auto settled = [&] {
            return !motion() && rows->height() == Motion::heightFor(rows, rows->width());
        };
        if (profiles->row(active) && profiles->row(active)->isExpanded())
            profiles->toggle(active);
        QTRY_VERIFY(profiles->row(active) && !profiles->row(active)->isExpanded() && settled());
        SettingsForm* form = nullptr;
        QTRY_VERIFY((form = shownForm(window)));
        QWidget* viewport = form->viewport();

        profiles->toggle(active);
        QTRY_VERIFY(profiles->row(active) && profiles->row(active)->isExpanded());
        QVariantAnimation* opening = motion();
        QVERIFY2(opening && opening->state() == QAbstractAnimation::Running, "the row opens at once");
        // Held at steps on the way, each laid out and painted as the event loop would.
        opening->pause();
        QStringList found;
        for (const int at :
             {0, opening->duration() / 4, opening->duration() / 2, 3 * opening->duration() / 4}) {
            opening->setCurrentTime(at);
            // The form follows the rows' edge once the event loop has laid it out.
            QTRY_VERIFY(profiles->addButton()->mapTo(window, QPoint(0, 0)).y() >=
                        rows->mapTo(window, QPoint(0, rows->height())).y());
            window->repaint();
            QVERIFY(rows->height() < Motion::heightFor(rows, rows->width()));
            if (at == opening->duration() / 2)
                QVERIFY(window->grab().save(artifactsPath(u"settings-de-dark-larger-profile-opening.png"_s)));
            for (const QString& problem : squeezedOrOutside(*rows, *viewport))
                found << u"at %1 ms: "_s.arg(at) + problem;
        }
        opening->resume();
        QTRY_VERIFY(settled());
        // Open: the rows' height is final once the layout has also followed the scroll bar that the
        // taller form may bring, a turn of the event loop later on a busy machine.
        QStringList open;
        const bool whole = QTest::qWaitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            open =
                settled() ? squeezedOrOutside(*rows, *viewport) : QStringList{u"the rows are still moving"_s};
            return open.isEmpty();
        });
        Q_UNUSED(whole);
        for (const QString& problem : std::as_const(open))
            found << u"open: "_s + problem;
        found.removeDuplicates();
        for (const QString& problem : std::as_const(found))
            qWarning().noquote() << problem;
        QVERIFY2(found.isEmpty(), "controls of the rows outside the form or squeezed: see the lines above");
    }

    void theNewProfileFormShowsItsTextsWhole_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<TextSize>("textSize");
        QTest::newRow("de large") << u"de"_s << TextSize::large;
        QTest::newRow("de larger") << u"de"_s << TextSize::larger;
        QTest::newRow("en larger") << u"en"_s << TextSize::larger;
        QTest::newRow("en standard") << u"en"_s << TextSize::standard;
    }

    // The New Profile form of the application's profile manager, in light and then switched live to
    // dark: its buttons show their titles whole, the name field its placeholder, and every control
    // is as tall as its text needs and lies inside the form.
    void theNewProfileFormShowsItsTextsWhole() {
        QFETCH(QString, language);
        QFETCH(TextSize, textSize);
        controller(language, false, textSize);
        // The form's look is switched below: the next test gets an application of its own.
        const auto fresh = qScopeGuard([this] {
            m_app.reset();
            m_made.clear();
        });
        m_app->app->profiles()->manager().showAddForm(nullptr);
        ProfileForm* form = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<ProfileForm*>(window); found && found->isVisible())
                form = found;
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form));

        // A text is cut where the room its widget draws it in is narrower or lower than its line.
        QStringList cut;
        const auto fits = [&](const QString& what, const QString& text, const QFont& font,
                              const QRect& room) {
            const QFontMetrics metrics(font);
            if (metrics.horizontalAdvance(text) > room.width() || metrics.height() > room.height())
                cut << u"%1 \"%2\" in %3x%4"_s.arg(what, text).arg(room.width()).arg(room.height());
        };
        for (QPushButton* button : {form->cancelButton(), form->addButton()}) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            fits(u"button"_s, button->text(), button->font(),
                 button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button));
        }
        QLineEdit* name = form->nameField();
        QStyleOptionFrame frame;
        frame.initFrom(name);
        frame.rect = name->rect();
        frame.lineWidth = name->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, name);
        // Inside the frame the field keeps 2 px on either side of its text.
        fits(u"placeholder"_s, name->placeholderText(), name->font(),
             name->style()->subElementRect(QStyle::SE_LineEditContents, &frame, name) - name->textMargins() -
                 QMargins(2, 0, 2, 0));
        fits(u"title"_s, form->title()->text(), form->title()->font(), form->title()->contentsRect());
        for (QCheckBox* box : form->boxes())
            if (box->width() < box->sizeHint().width() || box->height() < QFontMetrics(box->font()).height())
                cut << u"box \"%1\" %2x%3"_s.arg(box->text()).arg(box->width()).arg(box->height());
        if (form->screensPopUp()->width() < form->screensPopUp()->sizeHint().width())
            cut << u"screens %1 wide"_s.arg(form->screensPopUp()->width());
        for (QWidget* widget : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!form->rect().contains(widget->geometry()))
                cut << widget->objectName() + u" outside the form"_s;

        const QString shot =
            u"profile-form-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        QVERIFY(form->grab().save(artifactsPath(shot + u"-light.png"_s)));
        m_app->app->settings().set(Setting::theme(), ThemeChoice::dark);
        QTRY_VERIFY(form->palette().color(QPalette::Window).lightness() < 128);
        QVERIFY(form->grab().save(artifactsPath(shot + u"-dark.png"_s)));
        form->close();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"; "_s)));
    }
};

BRINDLET_TEST(TestSettingsGermanOnX11)
#include "tst_SettingsGermanOnX11.moc"
