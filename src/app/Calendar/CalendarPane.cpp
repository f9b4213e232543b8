/*
 * Builds the Calendar settings form and keeps it in step with two sources: the pane model, for
 * access and the list of calendars, and the settings store, for the tray options. The form is made
 * by sections(), which hands advanced() over as the builder of the Advanced area. A change of
 * access or of a tray setting updates the existing widgets in place, while a changed list of
 * calendars rebuilds the form. Switches write through the model or their setting bindings, and the
 * store's observation brings the result back to the widgets.
 */
#include "app/Calendar/CalendarPane.h"

#include "app/Calendar/CalendarPaneModel.h"
#include "app/Kit/Settings/AdvancedSections.h"
#include "app/Kit/Settings/DisclosureRow.h"
#include "app/Kit/Settings/SettingBinding.h"
#include "app/Kit/Settings/SettingLabel.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Kit/WrappingRow.h"
#include "app/Look/TextTint.h"
#include "app/Look/Theme.h"
#include "core/Calendar/CalendarPaneRules.h"
#include "core/Look/SettingsLook.h"
#include "core/Settings/Setting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace brindlet {

namespace {

// The calendar's colour as a small dot.
class ColorDot final : public QWidget {
public:
    ColorDot(QColor color, QWidget* parent) : QWidget(parent), m_color(color) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // With a pen the outline would reach past the right and bottom edges of the 8 by 8 widget;
        // without one the fill ends exactly at the rectangle.
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(rect());
    }

private:
    QColor m_color;
};

} // namespace

// Registers sections() as the form's builder and subscribes to the model and the settings. Since
// the slots can run before the widgets are built, they check their pointers first.
CalendarPane::CalendarPane(CalendarPaneModel& model, SettingsStore& settings, SettingsNavigation& navigation,
                           QWidget* parent)
    : SettingsForm(&navigation, parent), m_model(model), m_settings(settings) {
    setObjectName(QStringLiteral("settings.calendar"));
    setBuilder([this] { return sections(); });
    connect(&model, &CalendarPaneModel::accessChanged, this, &CalendarPane::showAccess);
    // The list of switches follows the calendars; a new list comes only with a refresh.
    connect(&model, &CalendarPaneModel::calendarsChanged, this, [this] {
        // A rebuild replaces the disclosure row, so its open state is saved here and given to the
        // new row in advanced(). If there is no row, the last saved state stays.
        if (m_calendarsRow)
            m_calendarsOpen = m_calendarsRow->isExpanded();
        rebuild();
    });
    // Watches the tray switch, which enables the dependent rows, and the stored choice of
    // calendars, which sets the per-calendar switches. Both lead to the same update.
    m_observation = settings.observe(QList<AnySettingKey>{Setting::calendarMenuBar().erased(),
                                                          Setting::calendarMenuBarCalendars().erased()},
                                     [this](const QString&) { showMenuBarState(); });
}

// Runs for the first build and again for each rebuild. The lists of followers are emptied first,
// because the widgets they name belong to the form being replaced.
QList<SettingsSection> CalendarPane::sections() {
    m_followMenuBar.clear();
    m_calendarSwitches.clear();

    auto* access = new QWidget;
    // The button goes under the state when both do not fit on one line (German, larger text).
    auto* accessLine = new WrappingRow(access, 8);
    m_accessText = new QLabel(access);
    m_accessText->setObjectName(QStringLiteral("calendar.accessText"));
    m_accessText->setFont(settingsFont(13));
    m_allow = new SettingsButton(tr("Allow Access…"), SettingsButton::Kind::plain, access);
    m_allow->setObjectName(QStringLiteral("calendar.allowAccess"));
    connect(m_allow, &QPushButton::clicked, &m_model, &CalendarPaneModel::allowAccess);
    // Level with the button's text beside it.
    m_accessText->setMinimumHeight(m_allow->sizeHint().height());
    m_accessText->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    accessLine->addWidget(m_accessText);
    accessLine->addWidget(m_allow);
    // Fills the label and button just made; accessChanged comes only with a change and would leave
    // them blank until then.
    showAccess();

    QList<SettingsSection> all{
        {tr("Access"),
         {SettingsForm::row(tr("Calendars"),
                            tr("To show your calendars, and save the events you make in the Calendar tool."),
                            access)},
         {},
         std::nullopt,
         nullptr},
        {tr("Tray"),
         {SettingBinding::switchRow(m_settings, Setting::calendarMenuBar(),
                                    tr("Next meeting next to the tray icon"))},
         {},
         std::nullopt,
         nullptr},
        {tr("Reminders"),
         {SettingBinding::switchRow(
             m_settings, Setting::calendarJoinReminder(), tr("Remind me of events"),
             tr("A card at the top right a minute before an event and when it starts, with "
                "Join for online meetings."))},
         {},
         std::nullopt,
         nullptr},
    };
    // The Advanced rows come from a callback. Both this method and advanced() end with
    // showMenuBarState(), so the rows get the right state whether they are built now or later.
    all.append(AdvancedSections::sections(navigation(), pane(), [this] { return advanced(); }));
    showMenuBarState();
    return all;
}

// Builds the rows that depend on the tray switch, and the choice of application. It refills
// m_followMenuBar, which showMenuBarState() enables or disables.
QList<SettingsSection> CalendarPane::advanced() {
    QStringList leadTitles;
    const QList<qint64> leads = CalendarPaneRules::leadChoices();
    // Titles and values are matched by position: the title at index 2 stands for leads[2]. The two
    // lists must keep the same length and order.
    for (const qint64 minutes : leads)
        leadTitles.append(CalendarPaneRules::leadTitle(minutes));
    auto* lead = new SettingsMenuButton(leadTitles, tr("Show it"));
    SettingBinding::bind(lead, m_settings, Setting::calendarMenuBarLead(), leads);
    QWidget* leadRow = SettingsForm::row(tr("Show it"), {}, lead);
    QWidget* callsRow = SettingBinding::switchRow(m_settings, Setting::calendarMenuBarOnlyCalls(),
                                                  tr("Only meetings with a call link"));
    m_followMenuBar = {leadRow, callsRow};

    QList<QWidget*> menuBarRows{leadRow, callsRow};
    // Without calendars, as when access is missing, the disclosure row is left out. The row itself
    // is not among the followers, so it can be opened while the tray switch is off.
    if (!m_model.calendars().isEmpty()) {
        QList<QWidget*> switches;
        for (const CalendarInfo& calendar : m_model.calendars())
            switches.append(calendarSwitch(calendar.id, calendar.title, calendar.account, calendar.color));
        auto* row = new DisclosureRow(tr("Calendars for the tray"), switches);
        row->setExpanded(m_calendarsOpen);
        m_calendarsRow = row;
        menuBarRows.append(row);
    }

    // Again two parallel lists: the menu shows the names and the setting stores the id at the same
    // position. The first id is empty and stands for the desktop's default.
    const QList<CalendarPaneModel::CalendarApp> apps = m_model.calendarApps();
    QStringList appTitles;
    QList<QString> appIDs;
    for (const CalendarPaneModel::CalendarApp& app : apps) {
        appTitles.append(app.name);
        appIDs.append(app.id);
    }
    auto* openWith = new SettingsMenuButton(appTitles, tr("Open events in"));
    SettingBinding::bind(openWith, m_settings, Setting::calendarOpenWith(), appIDs);

    showMenuBarState();
    return {{tr("Tray"), menuBarRows, {}, std::nullopt, nullptr},
            {{}, {SettingsForm::row(tr("Open events in"), {}, openWith)}, {}, std::nullopt, nullptr}};
}

// Makes one row with the dot, title and account on the left and the switch on the right. The
// switch is also listed with its calendar id, so a later change of the setting can find it.
QWidget* CalendarPane::calendarSwitch(const QString& id, const QString& title, const QString& account,
                                      const QList<double>& color) {
    auto* label = new QWidget;
    auto* line = new QHBoxLayout(label);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    // Three numbers are taken as red, green and blue from 0 to 1, so {1, 0.5, 0} gives orange. A
    // list of another length gives a gray dot.
    const QColor dot = color.size() == 3 ? QColor::fromRgbF(float(color[0]), float(color[1]), float(color[2]))
                                         : QColor(Qt::gray);
    line->addWidget(new ColorDot(dot, label), 0, Qt::AlignVCenter);
    auto* name = new QLabel(title, label);
    name->setFont(settingsFont(13));
    line->addWidget(name);
    line->addWidget(SettingsForm::detailLabel(account, label));
    line->addStretch(1);
    auto* control = new SettingsSwitch;
    control->setObjectName(QStringLiteral("calendar.counts.") + id);
    control->setAccessibleName(title);
    // Set before the signal is connected; the other way round, filling in the initial state would
    // write the setting.
    control->setChecked(m_model.countsForMenuBar(id));
    connect(control, &QAbstractButton::toggled, &m_model,
            [this, id](bool on) { m_model.setCountsForMenuBar(id, on); });
    m_calendarSwitches.append({id, control});
    return SettingsForm::row(label, control);
}

// Does nothing until the first build has made the label. Anything short of full access gets the
// warning tint and the button; with full access the button is hidden.
void CalendarPane::showAccess() {
    if (!m_accessText)
        return;
    const bool allowed = m_model.access() == CalendarAccess::fullAccess;
    m_accessText->setText(m_model.accessText());
    TextTint::apply(m_accessText, allowed ? SettingsLook::detail() : SettingsLook::warning());
    m_allow->setVisible(!allowed);
}

// Brings the Advanced rows in line with the store. The pointers are guarded because a rebuild or a
// closed area can delete widgets still listed here.
void CalendarPane::showMenuBarState() {
    const bool on = m_settings.value(Setting::calendarMenuBar());
    for (const QPointer<QWidget>& row : std::as_const(m_followMenuBar))
        if (row)
            row->setEnabled(on);
    for (const auto& [id, control] : std::as_const(m_calendarSwitches)) {
        if (!control)
            continue;
        // setChecked() would otherwise emit toggled, which stores the setting again in answer to a
        // change of that same setting.
        const QSignalBlocker quiet(control);
        control->setChecked(m_model.countsForMenuBar(id));
    }
}

} // namespace brindlet
