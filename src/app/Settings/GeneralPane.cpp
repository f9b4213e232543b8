/*
 * Builds the General settings page as a list of sections, read afresh from the settings store and
 * the model each time. Controls write to the store or call the model. Those bound to a setting
 * follow it by themselves, while the others read their state once when they are made. Whatever
 * changes the rows, the banners or the pictures therefore goes through scheduleRebuild(), which
 * replaces all sections on a later turn of the event loop and keeps the scroll position. No widget
 * made by a section may be remembered across a rebuild.
 */
#include "app/Settings/GeneralPane.h"

#include "app/Kit/Settings/AdvancedSections.h"
#include "app/Kit/Settings/ChoiceCardsRow.h"
#include "app/Kit/Settings/PanelPicture.h"
#include "app/Kit/Settings/SettingBinding.h"
#include "app/Kit/Settings/SettingLabel.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Kit/Settings/SettingsMenuButton.h"
#include "app/Kit/Settings/SettingsSlider.h"
#include "app/Kit/SettingsSwitch.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "app/Settings/GeneralPaneModel.h"
#include "app/Settings/PanelShortcutRows.h"
#include "app/Settings/WashPicker.h"
#include "core/Look/SettingsLook.h"
#include "core/Settings/GeneralPaneRules.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsNavigation.h"
#include "core/Settings/SettingsStore.h"
#include "core/Settings/TextSize.h"
#include "core/Settings/ThemeChoice.h"
#include "platform/Language/AppLanguage.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace brindlet {

namespace {

QLabel* quietLabel(const QString& text, double points = 13) {
    QLabel* label = SettingsForm::detailLabel(text);
    label->setFont(settingsFont(points));
    return label;
}

// A switch row bound to a setting.
// Keeps a widget in step with settings it shows but does not edit.
class Follower final : public QObject {
public:
    // The follower is a child of the widget it serves and goes with it, so `show` may use that
    // widget freely. Anything else it captures has to live at least as long.
    Follower(QObject* owner, SettingsStore& store, const QList<AnySettingKey>& keys,
             std::function<void()> show)
        : QObject(owner) {
        // Run once at the start, so the widget has its content before the first change arrives.
        show();
        m_observation = store.observe(keys, [show](const QString&) { show(); });
    }

private:
    SettingsObservation m_observation;
};

// Picture cards bound to one setting; the cards offer `values` in their order.
template <typename T>
ChoiceCardsRow* cardsRow(SettingsStore& store, const SettingKey<T>& key, const QString& title,
                         const QString& detail, const QList<std::pair<T, ChoiceCardsRow::Choice>>& choices) {
    // The two lists are filled in step, so a card's index is also the index of its value. A stored
    // value that no card offers gives index -1.
    QList<ChoiceCardsRow::Choice> cards;
    QList<T> values;
    for (const auto& [value, choice] : choices) {
        values.append(value);
        cards.append(choice);
    }
    auto* row = new ChoiceCardsRow(title, detail, cards);
    SettingBinding* binding = SettingBinding::make(
        row, store, key, [row, values](const T& value) { row->setSelected(int(values.indexOf(value))); });
    // The binding is the context of the connection, so it ends with the binding. The store is held
    // by reference and has to outlive the row; the key and the values are copies, since the
    // caller's lists are gone by the time a card is clicked.
    QObject::connect(row, &ChoiceCardsRow::chosen, binding, [&store, key, values](int index) {
        // Guards the lookup against an index outside the offered values, such as -1.
        if (index >= 0 && index < values.size())
            store.set(key, values[index]);
    });
    return row;
}

// A slider 160 wide with its value beside it, in monospaced digits and wide enough for the
// widest value at the text size in use, so that the slider does not move as the value changes.
QWidget* sliderRow(SettingsStore& store, const SettingKey<qint64>& key, const QString& title, double lower,
                   double upper, double step, const QString& unit, bool oneElement) {
    auto* group = new QWidget;
    auto* line = new QHBoxLayout(group);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* slider = new SettingsSlider(lower, upper, step, group);
    slider->setAccessibleName(title);
    slider->setFixedWidth(160);
    SettingBinding::bind(slider, store, key);
    auto* value = new QLabel(group);
    value->setObjectName(QStringLiteral("value.") + key.name());
    // The system's fixed-width font in the size of the settings' text, so that it sits beside the
    // slider like any other value.
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPointSizeF(settingsFont(13).pointSizeF());
    value->setFont(digits);
    const QFontMetrics metrics(digits);
    // Measuring the two ends is enough when digits share one width: no value between 120 and 240
    // has more digits than those two. The unit is part of the measured text, as in "240 px".
    int widest = 0;
    for (const double end : {lower, upper})
        widest = std::max(widest, metrics.horizontalAdvance(unit.arg(qint64(end))));
    // Room for the label's own margin on both sides, and 2 pixels to spare.
    value->setFixedWidth(widest + 2 * value->margin() + 2);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Owned by the label, which is why no pointer to it is kept. It writes the number again on
    // each change of the setting, whether that came from the slider or from elsewhere.
    new Follower(value, store, {key.erased()},
                 [value, &store, key, unit] { value->setText(unit.arg(store.value(key))); });
    line->addWidget(slider, 0, Qt::AlignVCenter);
    line->addWidget(value, 0, Qt::AlignVCenter);
    // Names the group like the slider in it, so that the two parts are known to assistive tools
    // under the row's title.
    if (oneElement)
        group->setAccessibleName(title);
    return SettingsForm::row(title, {}, group);
}

// The strings arrive here as variables, which Qt's extraction tool cannot see. Each literal
// therefore has to be wrapped in QT_TRANSLATE_NOOP with this same "GeneralPane" context, or it
// would not reach the translators.
QString text(const char* source, const char* comment = nullptr) {
    return QCoreApplication::translate("GeneralPane", source, comment);
}

// A problem banner's label after the warning symbol, in the settings' warning colour.
QWidget* warningLabel(SettingLabel* label, const QString& name) {
    // Made without a parent: the row it is put into takes it over, and the layout below makes the
    // given label a child of the banner.
    auto* banner = new QWidget;
    banner->setObjectName(name);
    auto* line = new QHBoxLayout(banner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* symbol = new QLabel(banner);
    symbol->setObjectName(name + QStringLiteral(".symbol"));
    // The colour is drawn into the pixmap here and does not follow the palette by itself; a change
    // between light and dark gets a new banner from the rebuild in changeEvent().
    const QIcon icon = Theme::symbol(QStringLiteral("exclamationmark.triangle"), 13, QFont::Normal, {},
                                     Theme::color(SettingsLook::warning(), banner));
    // An icon that names no valid size is drawn at 16 by 16.
    symbol->setPixmap(
        icon.pixmap(Theme::symbolSize(icon).isValid() ? Theme::symbolSize(icon) : QSize(16, 16)));
    symbol->setAlignment(Qt::AlignTop);
    line->addWidget(symbol, 0, Qt::AlignTop);
    line->addWidget(label, 1);
    return banner;
}

} // namespace

const QList<int>& GeneralPane::standardLeaveDelays() {
    // Made once and kept for the whole run, so the returned reference stays valid. The pane itself
    // offers the list given to its constructor, which need not be this one.
    static const QList<int> delays{0, 250, 450, 800, 1500};
    return delays;
}

// `shortcut` may be null: the page then has its key combination switch disabled and no row for the
// keys. The navigation and the model are held by reference and have to outlive the pane.
GeneralPane::GeneralPane(SettingsNavigation& navigation, GeneralPaneModel& model, PanelShortcutRows* shortcut,
                         QList<int> leaveDelays, QWidget* parent)
    : SettingsForm(&navigation, parent), m_navigation(navigation), m_model(model), m_shortcut(shortcut),
      m_leaveDelays(std::move(leaveDelays)) {
    setObjectName(QStringLiteral("settings.form.general"));
    // Values that show or hide rows, or that the pictures draw.
    const QList<AnySettingKey> shape{
        Setting::welcomeShown().erased(),        Setting::openByScrollDown().erased(),
        Setting::openByDragToMenuBar().erased(), Setting::closeOnScrollUp().erased(),
        Setting::closeOnPointerLeave().erased(), Setting::pointerLeaveDelay().erased(),
        Setting::floatingFade().erased(),        Setting::keepMinimumWidth().erased(),
        Setting::highContrast().erased(),        Setting::panelStyle().erased(),
        Setting::layoutMode().erased(),          Setting::colourWash().erased(),
    };
    // A setting that sections() reads to choose rows, details or pictures has to be in the list
    // above, or the page goes stale when it changes. One that is merely shown by its own bound
    // control stays out: the theme's cards, for example, follow their setting without a rebuild.
    m_observation = model.settings().observe(shape, [this](const QString&) { scheduleRebuild(); });
    // The problem banners are made in sections(), so they come and go with a rebuild as well.
    connect(&model.settings(), &SettingsStore::saveProblemChanged, this, &GeneralPane::scheduleRebuild);
    connect(&model.settings(), &SettingsStore::fileProblemChanged, this, &GeneralPane::scheduleRebuild);
    connect(&model, &GeneralPaneModel::changed, this, &GeneralPane::scheduleRebuild);
    if (shortcut)
        connect(shortcut, &PanelShortcutRows::changed, this, &GeneralPane::scheduleRebuild);
    // The same function that rebuild() uses, so both ways of filling the form give the same page.
    setBuilder([this] { return sections(); });
}

GeneralPane::~GeneralPane() = default;

void GeneralPane::scheduleRebuild() {
    // Never while the control that changed the value is still handling its event.
    if (m_rebuildScheduled)
        return;
    // Changes that come before the timer fires share one rebuild: an import that alters five of
    // the observed settings sends five notices and replaces the page once.
    m_rebuildScheduled = true;
    // A timer of zero waits until control is back in the event loop. With the pane as its context
    // it does not fire once the pane is gone.
    QTimer::singleShot(0, this, [this] {
        // A direct rebuild() in the meantime has cleared the flag, and the page is then up to date
        // already.
        if (m_rebuildScheduled)
            rebuild();
    });
}

void GeneralPane::rebuild() {
    // Cleared before the sections are made, so that a change arriving while they are being built
    // schedules another rebuild instead of being lost.
    m_rebuildScheduled = false;
    // Read before the old content goes, since replacing it can move the scroll bar.
    const int place = verticalScrollBar()->value();
    setSections(sections());
    // The new content gets its size at once, so that the scroll bar's range fits it before the old
    // place is set. On a page that has become shorter, the bar stops at its new end.
    widget()->adjustSize();
    verticalScrollBar()->setValue(place);
}

void GeneralPane::showEvent(QShowEvent* event) {
    SettingsForm::showEvent(event);
    // The login entry can be changed outside the program while the page is hidden, and startup()
    // reads it just once, when its switch is made.
    m_model.refreshLoginItem();
}

void GeneralPane::changeEvent(QEvent* event) {
    SettingsForm::changeEvent(event);
    // The pictures follow the window between light and dark.
    if (event->type() == QEvent::PaletteChange)
        scheduleRebuild();
}

// Makes new widgets on every call and keeps none of them; they belong to whoever takes the list.
// The order here is the order on the page: greeting, problems, the plain sections, the Advanced
// part and the version.
QList<SettingsSection> GeneralPane::sections() {
    SettingsStore& store = m_model.settings();
    QList<SettingsSection> list;
    if (!store.value(Setting::welcomeShown()))
        list.append(welcome());
    // A damaged file found by a save while the program runs, or else the one found at start.
    const std::optional<SettingsStore::FileProblem>& found = store.fileProblem();
    // Chosen even when there is no problem, in which case it is not used. No finding in the store
    // means the message about the start; otherwise it depends on whether the damaged file could be
    // set aside.
    const char* said =
        !found ? QT_TRANSLATE_NOOP(
                     "GeneralPane",
                     "Your settings could not be read, so Brindlet started with standard settings. "
                     "The old file was kept next to the new one.")
        : found->setAside
            ? QT_TRANSLATE_NOOP("GeneralPane",
                                "Your settings file could not be read, so it was saved anew with the "
                                "settings in use. The old file was kept next to the new one.")
            : QT_TRANSLATE_NOOP("GeneralPane",
                                "Your settings file could not be read or set aside, so Brindlet "
                                "saves no more settings until it starts again.");
    // The store's finding wins over the model's, so there is at most one banner about reading the
    // file. The plain message is on the page and the exact problem in the tooltip of its title.
    if (const std::optional<QString> problem = found ? found->problem : m_model.settingsProblem()) {
        auto* label = new SettingLabel(text(said));
        label->title()->setToolTip(*problem);
        list.append(
            {{},
             {SettingsForm::row(warningLabel(label, QStringLiteral("general.settingsProblem")), nullptr)},
             {},
             std::nullopt,
             nullptr});
    }
    // Independent of the banner above: both can be on the page at once.
    if (const std::optional<QString> problem = store.saveProblem()) {
        auto* label =
            new SettingLabel(text(QT_TRANSLATE_NOOP("GeneralPane", "The settings could not be saved.")));
        label->title()->setToolTip(*problem);
        auto* retry = new SettingsButton(text(QT_TRANSLATE_NOOP("GeneralPane", "Try Again")));
        retry->setObjectName(QStringLiteral("general.tryAgain"));
        // The banner is not removed here. It goes with the rebuild that saveProblemChanged brings
        // once the store no longer reports a problem.
        connect(retry, &QPushButton::clicked, this, [&store] { store.flush(); });
        list.append({{},
                     {SettingsForm::row(warningLabel(label, QStringLiteral("general.saveProblem")), retry)},
                     {},
                     std::nullopt,
                     nullptr});
    }
    list << opening() << startup() << appearance() << panel() << updates() << language();
    // Handed over as a function rather than a finished list, so that a closed bar costs no widgets
    // and no bindings.
    list << AdvancedSections::sections(&m_navigation, pane(), [this] { return advancedSections(); });
    list << version();
    return list;
}

QList<SettingsSection> GeneralPane::advancedSections() {
    SettingsStore& store = m_model.settings();
    QList<SettingsSection> list{closing()};
    // The direction matters while scrolling opens or closes the panel. With both switched off
    // these rows are left out, and as both settings are observed, switching one on brings them
    // back.
    if (store.value(Setting::openByScrollDown()) || store.value(Setting::closeOnScrollUp()))
        list << scrollDirection();
    list << lookDetails();
    list.append(
        {text(QT_TRANSLATE_NOOP("GeneralPane", "Tray")),
         {SettingBinding::switchRow(
             store, Setting::showMenuBarIcon(),
             text(QT_TRANSLATE_NOOP("GeneralPane", "Show Brindlet in the tray")),
             text(QT_TRANSLATE_NOOP("GeneralPane", "Its menu has Settings, Send Feedback and Quit. "
                                                   "Without it, start Brindlet again to get here.")))},
         {},
         std::nullopt,
         nullptr});
    // Takes both conditions: the update framework has to be in use, and the model has to reveal
    // test versions. The setting itself keeps its value while the switch is not shown.
    if (m_model.updateKind().way == Updates::Kind::Way::framework && m_model.revealsTestVersions())
        list.append({text(QT_TRANSLATE_NOOP("GeneralPane", "Updates")),
                     {SettingBinding::switchRow(
                         store, Setting::updatesTestChannel(),
                         text(QT_TRANSLATE_NOOP("GeneralPane", "Get test versions first")),
                         text(QT_TRANSLATE_NOOP("GeneralPane", "Test versions go out to a few testers "
                                                               "first and may have rough edges.")))},
                     {},
                     std::nullopt,
                     nullptr});

    // A row takes one control, so the two buttons share a widget.
    auto* fileButtons = new QWidget;
    auto* buttons = new QHBoxLayout(fileButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* exportButton = new SettingsButton(text(QT_TRANSLATE_NOOP("GeneralPane", "Export…")),
                                            SettingsButton::Kind::plain, fileButtons);
    exportButton->setObjectName(QStringLiteral("general.export"));
    auto* importButton = new SettingsButton(text(QT_TRANSLATE_NOOP("GeneralPane", "Import…")),
                                            SettingsButton::Kind::plain, fileButtons);
    importButton->setObjectName(QStringLiteral("general.import"));
    connect(exportButton, &QPushButton::clicked, &m_model, &GeneralPaneModel::exportSettings);
    connect(importButton, &QPushButton::clicked, &m_model, &GeneralPaneModel::importSettings);
    buttons->addWidget(exportButton);
    buttons->addWidget(importButton);
    list.append({{},
                 {SettingsForm::row(
                     text(QT_TRANSLATE_NOOP("GeneralPane", "Settings file")),
                     text(QT_TRANSLATE_NOOP(
                         "GeneralPane", "A backup of every setting, or the same set on another computer.")),
                     fileButtons)},
                 {},
                 std::nullopt,
                 nullptr});

    auto* resetSettings = new SettingsButton(text(QT_TRANSLATE_NOOP("GeneralPane", "Reset Settings…")));
    resetSettings->setObjectName(QStringLiteral("general.reset"));
    // The flag sets how far the reset goes: false is for the options alone, true also takes the
    // pages, folder tabs and profiles.
    connect(resetSettings, &QPushButton::clicked, &m_model, [this] { m_model.reset(false); });
    auto* resetAll = new SettingsButton(text(QT_TRANSLATE_NOOP("GeneralPane", "Reset All…")));
    resetAll->setObjectName(QStringLiteral("general.resetAll"));
    connect(resetAll, &QPushButton::clicked, &m_model, [this] { m_model.reset(true); });
    list.append({text(QT_TRANSLATE_NOOP("GeneralPane", "Reset")),
                 {SettingsForm::row(
                      text(QT_TRANSLATE_NOOP("GeneralPane", "Reset settings")),
                      text(QT_TRANSLATE_NOOP(
                          "GeneralPane",
                          "Every option back to how Brindlet starts. Your pages and folder tabs stay.")),
                      resetSettings),
                  SettingsForm::row(
                      text(QT_TRANSLATE_NOOP("GeneralPane", "Reset everything")),
                      text(QT_TRANSLATE_NOOP("GeneralPane", "As Brindlet starts: your pages, folder tabs and "
                                                            "profiles go too. Notes, files and the clipboard "
                                                            "history stay.")),
                      resetAll)},
                 {},
                 std::nullopt,
                 nullptr});
    return list;
}

// Shown as long as welcomeShown is false. Got It sets it to true, and since the constructor
// observes that setting, the next rebuild leaves the card out; nothing here hides it.
SettingsSection GeneralPane::welcome() {
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("general.welcome"));
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(0, 4, 0, 4);
    stack->setSpacing(8);

    // Made without a parent; adding it to the stack further down gives it one.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->setContentsMargins(0, 0, 0, 2);
    auto* icon = new QLabel(card);
    // The label is 44 by 44 whatever the screen. The pixmap is asked for at the pane's pixel
    // ratio, so at a ratio of 2 it can hold 88 by 88 pixels and stays sharp.
    const QIcon appIcon = QApplication::windowIcon();
    // Without an icon of its own the greeting stands alone.
    if (!appIcon.isNull())
        icon->setPixmap(appIcon.pixmap(QSize(44, 44), devicePixelRatioF()));
    icon->setFixedSize(44, 44);
    icon->setVisible(!appIcon.isNull());
    header->addWidget(icon);
    auto* words = new QWidget(card);
    auto* wordStack = new QVBoxLayout(words);
    wordStack->setContentsMargins(0, 0, 0, 0);
    wordStack->setSpacing(0);
    QLabel* greeting = quietLabel(text(QT_TRANSLATE_NOOP("GeneralPane", "Welcome to")));
    greeting->setFont(settingsFont(13, QFont::Medium));
    auto* wordmark = new QLabel(QStringLiteral("Brindlet"), words);
    wordmark->setFont(settingsFont(24, QFont::Bold));
    wordStack->addWidget(greeting);
    wordStack->addWidget(wordmark);
    // The two labels form one greeting, so their common parent carries it as a single name:
    // "Welcome to Brindlet" in English.
    words->setAccessibleName(greeting->text() + QLatin1Char(' ') + wordmark->text());
    header->addWidget(words, 1);
    stack->addLayout(header);

    stack->addWidget(quietLabel(text(QT_TRANSLATE_NOOP(
        "GeneralPane",
        "Your panel lives hidden under the top edge of the screen. Scroll down at the top edge to "
        "open it; scroll up, move the pointer away or press Esc to close it."))));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    auto* open = new SettingsButton(text(QT_TRANSLATE_NOOP("GeneralPane", "Open the Panel")));
    open->setObjectName(QStringLiteral("general.openPanel"));
    connect(open, &QPushButton::clicked, &m_model, &GeneralPaneModel::openPanel);
    auto* gotIt =
        new SettingsButton(text(QT_TRANSLATE_NOOP("GeneralPane", "Got It")), SettingsButton::Kind::prominent);
    gotIt->setObjectName(QStringLiteral("general.gotIt"));
    SettingsStore& store = m_model.settings();
    connect(gotIt, &QPushButton::clicked, this, [&store] { store.set(Setting::welcomeShown(), true); });
    // The window's default button: Return presses it.
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), card, nullptr, nullptr, Qt::WindowShortcut);
    // Goes through the button's own click, so Return and the mouse take the same path. The
    // shortcut is a child of the card, and Return is free again once the card is gone.
    connect(enter, &QShortcut::activated, gotIt, &QPushButton::click);
    buttons->addWidget(open);
    buttons->addStretch(1);
    buttons->addWidget(gotIt);
    stack->addLayout(buttons);
    return {{}, {card}, {}, std::nullopt, nullptr};
}

SettingsSection GeneralPane::opening() {
    SettingsStore& store = m_model.settings();
    // Without a shortcut object both are false, and the rows are chosen as for a shortcut that is
    // switched off.
    const bool switchOn = m_shortcut && m_shortcut->switchIsOn();
    const bool problem = m_shortcut && m_shortcut->hasProblem();
    QList<QWidget*> rows;
    // The rules decide which rows there are and in what order; this loop merely turns names into
    // widgets. A name it does not know adds no row, so a new name in the rules needs a branch
    // here.
    for (const QString& name : GeneralPaneRules::openingRows(switchOn, problem)) {
        if (name == u"scrollDown") {
            rows << SettingBinding::switchRow(
                store, Setting::openByScrollDown(),
                text(QT_TRANSLATE_NOOP("GeneralPane", "Scrolling down at the top edge")),
                m_model.wheelStepsRefused()
                    ? text(QT_TRANSLATE_NOOP("GeneralPane",
                                             "Another program has taken the mouse wheel there: a scroll "
                                             "at the top edge also reaches the window below."))
                    : QString());
        } else if (name == u"shortcut") {
            auto* control = new SettingsSwitch;
            control->setObjectName(QStringLiteral("general.panelShortcut"));
            const QString title = text(QT_TRANSLATE_NOOP("GeneralPane", "Pressing a key combination"));
            control->setAccessibleName(title);
            // Set before the connection is made, so that showing the present state does not count
            // as the user switching it.
            control->setChecked(switchOn);
            control->setEnabled(m_shortcut);
            // A guarded copy for the handler: should the shortcut object go before the switch
            // does, a click does nothing.
            QPointer<PanelShortcutRows> shortcut = m_shortcut;
            connect(control, &QAbstractButton::toggled, this, [shortcut](bool on) {
                if (shortcut)
                    shortcut->setOn(on);
            });
            rows << SettingsForm::row(title, {}, control);
        } else if (name == u"keys" && m_shortcut) {
            // The row is made by the shortcut object, which keeps the handling of the keys in one
            // place; it is a new one for each build of the page.
            rows << m_shortcut->makeKeysRow();
        } else if (name == u"dragToMenuBar") {
            rows << SettingBinding::switchRow(
                store, Setting::openByDragToMenuBar(),
                text(QT_TRANSLATE_NOOP("GeneralPane", "Dragging files onto the top edge")));
        }
    }
    // The shortcut counts here by having keys, not by its switch. All three values are passed as
    // they are at build time, and a change in any of them leads to a rebuild.
    const bool footer = GeneralPaneRules::showsOpeningFooter(store.value(Setting::openByScrollDown()),
                                                             m_shortcut && m_shortcut->hasKeys(),
                                                             store.value(Setting::openByDragToMenuBar()));
    return {text(QT_TRANSLATE_NOOP("GeneralPane", "Open the panel when")), rows,
            footer ? text(QT_TRANSLATE_NOOP(
                         "GeneralPane",
                         "None of these is on: Open Panel in the tray icon's menu still opens it."))
                   : QString(),
            std::nullopt, nullptr};
}

SettingsSection GeneralPane::startup() {
    auto* control = new SettingsSwitch;
    control->setObjectName(QStringLiteral("general.openAtLogin"));
    const QString title = text(QT_TRANSLATE_NOOP("GeneralPane", "Open Brindlet at login"));
    control->setAccessibleName(title);
    // Bound to the model and not to a setting, as the login entry lives outside the store. The
    // state is set before the connection, so building the page does not write it back.
    control->setChecked(m_model.launchesAtLogin());
    // Where the program cannot be started at login the switch stays visible but cannot be used.
    control->setEnabled(m_model.canLaunchAtLogin());
    connect(control, &QAbstractButton::toggled, &m_model, &GeneralPaneModel::setLaunchesAtLogin);
    return {text(QT_TRANSLATE_NOOP("GeneralPane", "Startup")),
            {SettingsForm::row(title, {}, control)},
            {},
            std::nullopt,
            nullptr};
}

SettingsSection GeneralPane::appearance() {
    SettingsStore& store = m_model.settings();
    // The pictures show the panel as it is set up now, with its style, layout and wash. That is
    // why those settings are observed by the constructor.
    PanelPicture::Look look{store.value(Setting::panelStyle()), store.value(Setting::layoutMode()), false,
                            store.value(Setting::colourWash()), 3};
    // Read once per build; a new palette arrives through changeEvent() and its rebuild.
    const QColor accent = palette().color(QPalette::Highlight);
    PanelPicture::Look dark = look;
    dark.dark = true;
    // Gives a paint function with its own copies. It runs whenever the card is painted, long after
    // this method's local variables are gone.
    auto picture = [accent](PanelPicture::Look shown) {
        return [accent, shown](QPainter& painter, const QRectF& frame) {
            PanelPicture::draw(painter, frame, shown, accent);
        };
    };
    // The Auto card holds both looks: the light one is drawn over the whole frame, then the dark
    // one over it, clipped to a diagonal half.
    auto both = [accent, look, dark](QPainter& painter, const QRectF& frame) {
        PanelPicture::draw(painter, frame, look, accent);
        painter.save();
        // Intersecting keeps a clip the card may have set already, and restoring takes this one
        // off again before anything else is painted.
        painter.setClipPath(diagonalHalf(frame), Qt::IntersectClip);
        PanelPicture::draw(painter, frame, dark, accent);
        painter.restore();
    };
    ChoiceCardsRow* theme = cardsRow<ThemeChoice>(
        store, Setting::theme(), text(QT_TRANSLATE_NOOP("GeneralPane", "Theme")), {},
        {{ThemeChoice::automatic, {text(QT_TRANSLATE_NOOP("GeneralPane", "Auto")), both}},
         {ThemeChoice::light, {text(QT_TRANSLATE_NOOP("GeneralPane", "Light")), picture(look)}},
         {ThemeChoice::dark, {text(QT_TRANSLATE_NOOP("GeneralPane", "Dark")), picture(dark)}}});

    auto* wash = new WashPicker;
    // Bound by hand in two directions: the setting moves the selection here, and the connection
    // below writes a choice back to the store.
    SettingBinding* washBinding = SettingBinding::make(
        wash, store, Setting::colourWash(), [wash](ColourWash chosen) { wash->setSelection(chosen); });
    connect(wash, &WashPicker::chosen, washBinding,
            [&store](ColourWash chosen) { store.set(Setting::colourWash(), chosen); });
    // The picker can still be used while high contrast is on; the detail explains why a choice
    // then has no visible effect.
    const QString colorDetail =
        store.value(Setting::highContrast())
            ? text(QT_TRANSLATE_NOOP("GeneralPane", "Set aside while high contrast is on."))
            : QString();
    QWidget* color = SettingsForm::row(text(QT_TRANSLATE_NOOP("GeneralPane", "Color")), colorDetail, wash);

    // Each card draws its sample in the size it offers, not in the size in use, so that the three
    // can be compared.
    const auto sizePicture = [this](TextSize size) {
        // The colours are read from the pane while painting. Should a card be painted after the
        // pane is gone, it falls back to black on white.
        QPointer<GeneralPane> self(this);
        return [self, size](QPainter& painter, const QRectF& frame) {
            painter.fillRect(frame, self ? Theme::columnBackground(self) : QColor(Qt::white));
            QFont font = QApplication::font();
            // The base is 17 points, multiplied up by the scale of the offered size through
            // fontPoints().
            font.setPointSizeF(fontPoints(17, scale(size)));
            font.setWeight(QFont::Medium);
            painter.setFont(font);
            painter.setPen(self ? self->palette().color(QPalette::WindowText) : QColor(Qt::black));
            painter.drawText(frame, Qt::AlignCenter, QStringLiteral("Aa"));
        };
    };
    ChoiceCardsRow* size = cardsRow<TextSize>(
        store, Setting::textSize(), text(QT_TRANSLATE_NOOP("GeneralPane", "Text size")), {},
        {{TextSize::standard,
          {text(QT_TRANSLATE_NOOP("GeneralPane", "Standard")), sizePicture(TextSize::standard)}},
         {TextSize::large, {text(QT_TRANSLATE_NOOP("GeneralPane", "Large")), sizePicture(TextSize::large)}},
         {TextSize::larger,
          {text(QT_TRANSLATE_NOOP("GeneralPane", "Larger")), sizePicture(TextSize::larger)}}});
    return {text(QT_TRANSLATE_NOOP("GeneralPane", "Appearance")),
            {theme, color, size},
            {},
            std::nullopt,
            nullptr};
}

SettingsSection GeneralPane::panel() {
    SettingsStore& store = m_model.settings();
    // Taken from how the pane looks now, not from the theme setting, so that it is right with the
    // automatic theme too.
    const bool dark = Theme::appearance(this).dark;
    const QColor accent = palette().color(QPalette::Highlight);
    const PanelStyle style = store.value(Setting::panelStyle());
    const LayoutMode layout = store.value(Setting::layoutMode());
    const ColourWash wash = store.value(Setting::colourWash());
    auto picture = [accent](PanelPicture::Look look) {
        return [accent, look](QPainter& painter, const QRectF& frame) {
            PanelPicture::draw(painter, frame, look, accent);
        };
    };
    // Each group of cards varies one thing and takes the rest from the settings. With the columns
    // layout in use both style cards are drawn in columns, and choosing another layout redraws
    // them through a rebuild.
    ChoiceCardsRow* styles = cardsRow<PanelStyle>(
        store, Setting::panelStyle(), text(QT_TRANSLATE_NOOP("GeneralPane", "Style")), {},
        {{PanelStyle::cards,
          {text(QT_TRANSLATE_NOOP("GeneralPane", "Cards")),
           picture({PanelStyle::cards, layout, dark, wash, 3})}},
         {PanelStyle::edgeToEdge,
          {text(QT_TRANSLATE_NOOP("GeneralPane", "Edge to edge")),
           picture({PanelStyle::edgeToEdge, layout, dark, wash, 3})}}});
    ChoiceCardsRow* layouts = cardsRow<LayoutMode>(
        store, Setting::layoutMode(), text(QT_TRANSLATE_NOOP("GeneralPane", "Layout")),
        text(QT_TRANSLATE_NOOP("GeneralPane",
                               "Free: drag a tool by its header next to, above or below another.")),
        {{LayoutMode::free,
          {text(QT_TRANSLATE_NOOP("GeneralPane", "Free")),
           picture({style, LayoutMode::free, dark, wash, 3})}},
         {LayoutMode::columns,
          {text(QT_TRANSLATE_NOOP("GeneralPane", "Side by side")),
           picture({style, LayoutMode::columns, dark, wash, 3})}}});
    return {text(QT_TRANSLATE_NOOP("GeneralPane", "Panel")), {styles, layouts}, {}, std::nullopt, nullptr};
}

SettingsSection GeneralPane::updates() {
    const bool framework = m_model.updateKind().way == Updates::Kind::Way::framework;
    // Stays null where updates do not come through the framework; the row then has its text and no
    // button.
    QWidget* check = nullptr;
    if (framework) {
        auto* button = new SettingsButton(text(QT_TRANSLATE_NOOP("GeneralPane", "Check Now…")));
        button->setObjectName(QStringLiteral("general.checkNow"));
        connect(button, &QPushButton::clicked, &m_model, &GeneralPaneModel::checkForUpdates);
        check = button;
    }
    QList<QWidget*> rows{SettingsForm::row(text(QT_TRANSLATE_NOOP("GeneralPane", "New versions")),
                                           m_model.updatesDescription(), check)};
    // The switch exists just for the framework as well. Its state belongs to the model, not the
    // store, and is set before the connection so that building the page changes nothing.
    if (framework) {
        auto* automatic = new SettingsSwitch;
        automatic->setObjectName(QStringLiteral("general.checkAutomatically"));
        const QString title = text(QT_TRANSLATE_NOOP("GeneralPane", "Check for updates automatically"));
        automatic->setAccessibleName(title);
        automatic->setChecked(m_model.automaticallyChecks());
        connect(automatic, &QAbstractButton::toggled, &m_model, &GeneralPaneModel::setAutomaticallyChecks);
        rows << SettingsForm::row(title, {}, automatic);
    }
    return {text(QT_TRANSLATE_NOOP("GeneralPane", "Updates")), rows, {}, std::nullopt, nullptr};
}

SettingsSection GeneralPane::language() {
    // The codes and the titles are filled in step, with the system's own language first, so an
    // index in the menu is an index in both lists.
    QStringList values{QString()};
    QStringList titles{text(QT_TRANSLATE_NOOP("GeneralPane", "System Default (%1)"))
                           .arg(AppLanguage::name(m_model.systemLanguage()))};
    for (const QString& code : m_model.languages()) {
        values << code;
        titles << AppLanguage::name(code);
    }
    const QString title = text(QT_TRANSLATE_NOOP("GeneralPane", "App language"));
    auto* menu = new SettingsMenuButton(titles, title);
    menu->setObjectName(QStringLiteral("general.language"));
    // A language that is not in the list gives -1, which selects none of the entries.
    menu->setCurrent(int(values.indexOf(m_model.language())));
    connect(menu, &SettingsMenuButton::chosen, &m_model, [this, values](int index) {
        // The menu hands back an index, which is checked before it is used to find the code.
        if (index >= 0 && index < values.size())
            m_model.chooseLanguage(values[index]);
    });
    // A new language takes effect after a restart. Until then the detail names the language to
    // come, and a button below offers to restart at once.
    const bool pending = m_model.restartPending();
    const QString detail = pending
                               ? text(QT_TRANSLATE_NOOP("GeneralPane", "Brindlet speaks %1 after a restart."))
                                     .arg(AppLanguage::name(m_model.languageAfterRestart()))
                               : QString();
    QList<QWidget*> rows{SettingsForm::row(title, detail, menu)};
    if (pending) {
        auto* restart = new SettingsButton(text(QT_TRANSLATE_NOOP("GeneralPane", "Restart Now")),
                                           SettingsButton::Kind::prominent);
        restart->setObjectName(QStringLiteral("general.restart"));
        connect(restart, &QPushButton::clicked, &m_model, [this] { m_model.restartForLanguage(); });
        // The button gets a row of its own, with the stretch before it pushing it to the end of
        // the line.
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch(1);
        layout->addWidget(restart);
        rows << line;
    }
    return {text(QT_TRANSLATE_NOOP("GeneralPane", "Language")), rows, {}, std::nullopt, nullptr};
}

SettingsSection GeneralPane::closing() {
    SettingsStore& store = m_model.settings();
    QList<QWidget*> rows;
    // As in opening(), the rules name the rows and their order. They are given whether leaving
    // with the pointer closes the panel, which is observed, so switching it builds the rows anew.
    for (const QString& name : GeneralPaneRules::closingRows(store.value(Setting::closeOnPointerLeave()))) {
        if (name == u"scrollUp") {
            rows << SettingBinding::switchRow(
                store, Setting::closeOnScrollUp(),
                text(QT_TRANSLATE_NOOP("GeneralPane", "Scrolling up at the top edge")));
        } else if (name == u"pointerLeaves") {
            rows << SettingBinding::switchRow(
                store, Setting::closeOnPointerLeave(),
                text(QT_TRANSLATE_NOOP("GeneralPane", "Moving the pointer away from the panel")));
        } else if (name == u"delay") {
            const QString title = text(QT_TRANSLATE_NOOP("GeneralPane", "Close after the pointer leaves"));
            // The delay in use goes in along with the offered ones, so the rules can take account
            // of a stored value that is not among the standard choices.
            const QList<int> offered =
                GeneralPaneRules::options(m_leaveDelays, int(store.value(Setting::pointerLeaveDelay())));
            QStringList titles;
            QList<qint64> values;
            // Values and titles stay in step, because the binding finds the stored delay by its
            // place in the list. A delay of 0 reads "Immediately" and not as a number of seconds.
            for (int delay : offered) {
                values << delay;
                titles << (delay == 0 ? text(QT_TRANSLATE_NOOP("GeneralPane", "Immediately"))
                                      : GeneralPaneRules::seconds(delay));
            }
            auto* menu = new SettingsMenuButton(titles, title);
            SettingBinding::bind(menu, store, Setting::pointerLeaveDelay(), values);
            rows << SettingsForm::row(title, {}, menu);
        } else if (name == u"clickOutside") {
            rows << SettingBinding::switchRow(
                store, Setting::closeOnClickOutside(),
                text(QT_TRANSLATE_NOOP("GeneralPane", "Clicking another application or the desktop")));
        } else if (name == u"appSwitch") {
            rows << SettingBinding::switchRow(
                store, Setting::closeOnAppSwitch(),
                text(QT_TRANSLATE_NOOP("GeneralPane", "Switching to another application (Alt+Tab)")));
        }
    }
    return {text(QT_TRANSLATE_NOOP("GeneralPane", "Close the panel when")), rows,
            text(QT_TRANSLATE_NOOP("GeneralPane", "Esc always closes the panel.")), std::nullopt, nullptr};
}

// Both switches act in EdgeSensor::handle(), which reads them for every sample, so a change works
// at once. The wheel's switch also changes which steps the sensor takes from the windows below.
SettingsSection GeneralPane::scrollDirection() {
    SettingsStore& store = m_model.settings();
    return {text(QT_TRANSLATE_NOOP("GeneralPane", "Scroll direction at the top edge")),
            {SettingBinding::switchRow(
                 store, Setting::reverseWheelScroll(),
                 text(QT_TRANSLATE_NOOP("GeneralPane", "Reverse a mouse wheel")),
                 text(QT_TRANSLATE_NOOP(
                     "GeneralPane", "When turning the wheel down closes the panel instead of opening it."))),
             SettingBinding::switchRow(store, Setting::reverseTrackpadScroll(),
                                       text(QT_TRANSLATE_NOOP("GeneralPane", "Reverse a touchpad")))},
            text(QT_TRANSLATE_NOOP(
                "GeneralPane",
                "Only for opening and closing the panel: scrolling everywhere else stays as it is.")),
            std::nullopt,
            nullptr};
}

QList<SettingsSection> GeneralPane::lookDetails() {
    SettingsStore& store = m_model.settings();
    // Gives two sections, since the high contrast switch stands under a heading of its own.
    SettingsSection contrast{
        text(QT_TRANSLATE_NOOP("GeneralPane", "Appearance")),
        {SettingBinding::switchRow(
            store, Setting::highContrast(), text(QT_TRANSLATE_NOOP("GeneralPane", "High contrast")),
            text(QT_TRANSLATE_NOOP("GeneralPane", "Solid backgrounds, clear edges and stronger text. The "
                                                  "desktop's high-contrast setting does the same.")))},
        {},
        std::nullopt,
        nullptr};
    QList<QWidget*> rows{SettingBinding::switchRow(
        store, Setting::floatingFade(),
        text(QT_TRANSLATE_NOOP("GeneralPane", "Floating windows fade when not in use")))};
    // The slider is there while its switch is on. The switch is an observed setting and its value
    // is not, so dragging from 10 to 90 does not rebuild the page and replace the slider under the
    // pointer.
    if (store.value(Setting::floatingFade()))
        rows << sliderRow(store, Setting::floatingFadeOpacity(),
                          text(QT_TRANSLATE_NOOP("GeneralPane", "Faded to")), 10, 90, 5,
                          text(QT_TRANSLATE_NOOP("GeneralPane", "%1 %")), true);
    rows << SettingBinding::switchRow(
        store, Setting::keepMinimumWidth(),
        text(QT_TRANSLATE_NOOP("GeneralPane", "Tools keep a minimum width")),
        text(QT_TRANSLATE_NOOP("GeneralPane",
                               "Tools that would get narrower wait off the panel until there is room.")));
    // The same pairing as above: the switch decides about the row, and the width, from 120 to 240
    // in steps of 10, changes without a rebuild.
    if (store.value(Setting::keepMinimumWidth()))
        rows << sliderRow(store, Setting::minimumColumnWidth(),
                          text(QT_TRANSLATE_NOOP("GeneralPane", "Minimum width")), 120, 240, 10,
                          text(QT_TRANSLATE_NOOP("GeneralPane", "%1 px")), false);
    return {contrast, {text(QT_TRANSLATE_NOOP("GeneralPane", "Panel")), rows, {}, std::nullopt, nullptr}};
}

SettingsSection GeneralPane::version() {
    auto* lines = new QWidget;
    lines->setObjectName(QStringLiteral("general.version"));
    auto* stack = new QVBoxLayout(lines);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    auto* versionLine = new QLabel(m_model.versionLine(), lines);
    versionLine->setFont(settingsFont(11));
    // The text can be selected with the mouse, so that it can be copied into a report.
    versionLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stack->addWidget(versionLine);
    // There is a second line just when the model has one, in the same size and just as selectable.
    if (const std::optional<QString> build = m_model.buildLine()) {
        QLabel* buildLine = quietLabel(*build, 11);
        buildLine->setParent(lines);
        buildLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
        stack->addWidget(buildLine);
    }
    // The version lines stand on their own, without a card.
    SettingsSection section{{}, {}, {}, std::nullopt, nullptr};
    section.rows << lines;
    return section;
}

} // namespace brindlet
