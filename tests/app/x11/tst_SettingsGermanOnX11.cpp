#include "Reach.h"
#include "TestRegistry.h"
#include "app/AppController.h"
#include "app/Settings/ProfileRow.h"
#include "app/Settings/ProfilesPane.h"
#include "app/Settings/SettingsForm.h"
#include "app/Settings/SettingsModule.h"
#include "app/Settings/SettingsWindowController.h"
#include "core/Calendar/FakeCalendarSource.h"
#include "core/Pages/PageColumn.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsNavigation.h"
#include "core/Settings/SettingsStore.h"
#include "core/Settings/TextSize.h"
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
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;
using namespace brindlet::test;
using namespace Qt::StringLiterals;

namespace {

// The application in German at the largest text size, its language installed as a start installs it.
struct GermanApp {
    QTemporaryDir folder;
    QTemporaryDir preferences;
    ManualClock clock;
    std::unique_ptr<AppController> app;

    GermanApp() {
        Dialogs::install(std::make_unique<ScriptedDialogs>());
        auto language = std::make_shared<AppLanguage>(preferences.path());
        (void)language->setChosen(u"de"_s);
        language->install();
        LaunchOptions options;
        options.testMode = true;
        const BuildInfo build(DistributionChannel::direct,
                              QString::fromLatin1(BuildInfo::testBundleIdentifier), u"1.2"_s,
                              u"2026.1025.0"_s);
        auto settings = std::make_unique<SettingsStore>(SettingsDocument(), nullptr, clock);
        settings->set(Setting::welcomeShown(), true);
        settings->set(Setting::textSize(), TextSize::larger);
        const PageEntry page{u"p-1"_s, u"https://calendar.example.org/week/overview"_s,
                             u"Kalenderübersicht"_s};
        settings->set(Setting::pageColumns(), {PageColumn(u"c-1"_s, {page})});
        AppPlatform platform;
        platform.clock = &clock;
        platform.hotKeys = std::make_shared<InMemoryHotKeyService>();
        platform.handOff = std::make_shared<InMemoryHandOff>();
        platform.launcher = std::make_shared<InMemoryProcessLauncher>();
        platform.focus = std::make_shared<InMemoryDesktopFocus>();
        platform.events = std::make_shared<InMemoryDesktopEvents>();
        platform.language = language;
        platform.makeCalendarSource = [this] {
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

// What of the form's content lies beyond its viewport's sides, or is a text cut short.
QStringList misplaced(SettingsForm& form) {
    QStringList found;
    const QRect viewport = form.viewport()->rect();
    for (QWidget* widget : form.widget()->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(form.widget()) || widget->width() <= 0)
            continue;
        const QRect place(widget->mapTo(form.viewport(), QPoint(0, 0)), widget->size());
        auto* label = qobject_cast<QLabel*>(widget);
        const QString name = label ? label->text() : widget->objectName();
        const QString kind = QString::fromLatin1(widget->metaObject()->className());
        if (place.left() < viewport.left() || place.right() > viewport.right())
            found << u"%1 \"%2\" at %3..%4 of %5"_s.arg(kind, name)
                         .arg(place.left())
                         .arg(place.right())
                         .arg(viewport.right());
        if (!label || !label->pixmap().isNull() || label->text().isEmpty() ||
            label->property("brindletCut").isValid())
            continue;
        const int room = label->contentsRect().width();
        const bool cut = label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                           : label->fontMetrics().horizontalAdvance(label->text()) > room + 1;
        if (cut && label->textFormat() != Qt::RichText)
            found << u"cut %1 \"%2\" %3x%4"_s.arg(kind, name).arg(label->width()).arg(label->height());
    }
    return found;
}

} // namespace

class TestSettingsGermanOnX11 : public QObject {
    Q_OBJECT

private slots:
    void init() { BRINDLET_REQUIRE(QGuiApplication::platformName() == u"xcb", "needs an X11 display"); }

    // German at the largest text size in a window of 800 by 660: every control of every pane stays
    // inside the form's viewport and every text shows whole or is cut on purpose.
    void germanAtLargerStaysInside() {
        GermanApp german;
        german.app->start();
        german.app->showSettings(u"general"_s, {});
        SettingsWindowController& controller = *german.app->settingsWindow()->window();
        QWidget* window = controller.window();
        window->resize(800, 660);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(window->size(), QSize(800, 660));
        controller.navigation().setAdvancedOpen(
            {u"general"_s, u"files"_s, u"notes"_s, u"pages"_s, u"clipboard"_s, u"calendar"_s});

        QStringList outside;
        for (const QString& pane : {u"general"_s, u"profiles"_s, u"files"_s, u"notes"_s, u"clipboard"_s,
                                    u"calendar"_s, u"pages"_s, u"shortcuts"_s}) {
            QVERIFY(controller.select(pane));
            if (pane == u"profiles") {
                auto* profiles = window->findChild<ProfilesPane*>();
                QVERIFY(profiles);
                const QString active = german.app->settings().value(Setting::activeProfile());
                profiles->toggle(active);
                QTRY_VERIFY(profiles->row(active) && profiles->row(active)->isExpanded());
            }
            SettingsForm* form = nullptr;
            QTRY_VERIFY((form = shownForm(window)));
            QTest::qWait(0);
            form->widget()->layout()->activate();
            for (const QString& problem : misplaced(*form))
                outside << pane + u": "_s + problem;
            QVERIFY(window->grab().save(artifactsPath(u"settings-de-larger-%1.png"_s.arg(pane))));
        }
        for (const QString& problem : outside)
            qWarning().noquote() << problem;
        QVERIFY2(outside.isEmpty(), "controls outside the form or texts cut: see the lines above");
    }
};

BRINDLET_TEST(TestSettingsGermanOnX11)
#include "tst_SettingsGermanOnX11.moc"
