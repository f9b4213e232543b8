/*
 * Builds the rows of the clipboard settings and ties each to a setting or to an action of the
 * model. The form calls sections() through the builder set in the constructor, and sections()
 * hands advanced() on as a callable for the Advanced area. Controls bound to a setting need no
 * further code here; a change of the two observed settings, which decide what rows there are, asks
 * for a rebuild. The paste status is the exception: its label is updated in place when the model
 * reports a change.
 */
#include "app/Clipboard/ClipboardPane.h"

#include "app/Clipboard/ClipboardPaneModel.h"
#include "app/Kit/Settings/AdvancedSections.h"
#include "app/Kit/Settings/SettingBinding.h"
#include "app/Kit/Settings/SettingLabel.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Kit/WrappingRow.h"
#include "app/Look/TextTint.h"
#include "app/Look/Theme.h"
#include "core/Clipboard/ClipboardPaneRules.h"
#include "core/Clipboard/ColorFormat.h"
#include "core/Look/SettingsLook.h"
#include "core/Settings/Setting.h"
#include "core/Text/Shortcuts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace brindlet {

namespace {

// The menu knows its entries by position, so titles and values must have the same length and
// order. Building the titles from the values keeps them in step.
QWidget* menuRow(SettingsStore& settings, const SettingKey<qint64>& key, const QString& title,
                 const QList<qint64>& values, QString (*titleOf)(qint64)) {
    QStringList titles;
    for (const qint64 value : values)
        titles.append(titleOf(value));
    auto* menu = new SettingsMenuButton(titles, title);
    SettingBinding::bind(menu, settings, key, values);
    return SettingsForm::row(title, {}, menu);
}

QWidget* buttonLine(const QList<QWidget*>& buttons) {
    auto* line = new QWidget;
    // Buttons that do not fit on one line go onto the next.
    auto* layout = new WrappingRow(line);
    for (QWidget* button : buttons)
        layout->addWidget(button);
    return line;
}

} // namespace

ClipboardPane::ClipboardPane(ClipboardPaneModel& model, SettingsStore& settings,
                             SettingsNavigation& navigation, QWidget* parent)
    : SettingsForm(&navigation, parent), m_model(model), m_settings(settings) {
    setObjectName(QStringLiteral("settings.clipboard"));
    // The builder can run again after each rebuild request, so sections() creates fresh widgets
    // each time and keeps none from an earlier run, apart from a guarded pointer to the status
    // label.
    setBuilder([this] { return sections(); });
    connect(&model, &ClipboardPaneModel::permissionsChanged, this, &ClipboardPane::showPermissions);
    // Only these two settings change which rows exist: one adds the history window section, the
    // other lists the applications. The change may come from a button inside a row about to be
    // replaced, such as a remove button, so the observer asks for a later rebuild.
    m_observation = settings.observe(QList<AnySettingKey>{Setting::clipboardHistoryWindow().erased(),
                                                          Setting::clipboardSensitiveApps().erased()},
                                     [this](const QString&) { rebuildLater(); });
}

// The shortcut is looked up when the row is built, so the title shows the key of that moment.
// Without a key the title says that none is set.
QString ClipboardPane::historyWindowTitle() {
    if (const auto key = Shortcuts::currentKey(u"global.historyWindow"))
        return tr("History window with %1").arg(key->symbol());
    return tr("History window with its shortcut (none set)");
}

void ClipboardPane::showEvent(QShowEvent* event) {
    SettingsForm::showEvent(event);
    // The model ends its polling once the settings window is hidden, so each showing has to ask
    // for it again. Asking while it still polls only reads the permission once more.
    m_model.watchPermissions();
}

QList<SettingsSection> ClipboardPane::sections() {
    // The button goes through the model, which asks for confirmation before anything is cleared.
    auto* clear = new SettingsButton(tr("Clear History…"));
    clear->setObjectName(QStringLiteral("clipboard.clearHistory"));
    connect(clear, &QPushButton::clicked, &m_model, &ClipboardPaneModel::clearHistory);
    QList<SettingsSection> all{
        {tr("History"),
         {menuRow(m_settings, Setting::clipboardHistoryLength(), tr("Keep"),
                  ClipboardPaneRules::historyLengths(), &ClipboardPaneRules::historyLengthTitle),
          SettingBinding::switchRow(m_settings, Setting::clipboardHideClips(),
                                    tr("Blur clips until the pointer is on one")),
          SettingBinding::switchRow(m_settings, Setting::clipboardHistoryWindow(), historyWindowTitle()),
          SettingsForm::row(tr("Clear the history"), tr("Favorites and your own lists stay."), clear)},
         {},
         std::nullopt,
         nullptr},
    };
    // Reading other applications' copies needs no permission here; pasting needs the XTest extension.
    if (m_model.hasPasteDriver()) {
        auto* status = new QLabel;
        status->setObjectName(QStringLiteral("clipboard.pasteStatus"));
        status->setFont(settingsFont(13));
        // Held by a QPointer, which turns null when a rebuild deletes the label, so a permission
        // change arriving then finds nothing to update.
        m_pasteStatus = status;
        // The model signals only changes, so a new label must be filled at once or it would stay
        // blank until the permission next changes.
        showPermissions();
        all.append({tr("Permissions"),
                    {SettingsForm::row(
                        tr("Paste into apps"),
                        tr("Only the history window uses this. Without it the clip goes onto the clipboard."),
                        status)},
                    {},
                    std::nullopt,
                    nullptr});
    }
    // Passed as a callable, so the advanced rows are made from the settings and the never-keep
    // list as they are when it is called.
    all.append(AdvancedSections::sections(navigation(), pane(), [this] { return advanced(); }));
    return all;
}

QList<SettingsSection> ClipboardPane::advanced() {
    QStringList colorTitles;
    QList<ColorFormat> formats;
    // Both lists grow in the same pass, because the binding below matches a title to its format by
    // position.
    for (const auto& [format, raw] : SettingEnumCases<ColorFormat>::cases) {
        formats.append(format);
        colorTitles.append(name(format));
    }
    auto* colors = new SettingsMenuButton(colorTitles, tr("Colors"));
    SettingBinding::bind(colors, m_settings, Setting::clipboardColorFormat(), formats);

    QList<SettingsSection> sections{
        {tr("History"),
         {SettingBinding::switchRow(
              m_settings, Setting::clipboardKeepRepeats(), tr("Keep repeated copies"),
              tr("Copying something again gives it a place of its own. When this is off, it moves to "
                 "the top.")),
          SettingsForm::row(tr("Colors"), tr("How a copied color pastes into other apps."), colors)},
         {},
         std::nullopt,
         nullptr},
    };
    // These rows matter only while the history window is on. Switching it triggers the observer in
    // the constructor, which brings the section in or takes it out.
    if (m_settings.value(Setting::clipboardHistoryWindow())) {
        // The same setting is bound either way; only the wording differs, since without a paste
        // driver letting go can do no more than fill the clipboard.
        const bool pastes = m_model.hasPasteDriver();
        sections.append(
            {tr("History window"),
             {SettingBinding::switchRow(
                  m_settings, Setting::clipboardHistoryLetGoPastes(),
                  pastes ? tr("Paste when you let go") : tr("Choose when you let go"),
                  pastes ? tr("Keep holding the keys, press V or the arrows to choose, and let go to paste.")
                         : tr("Keep holding the keys, press V or the arrows to choose, and let go to put the "
                              "clip on the clipboard.")),
              SettingBinding::switchRow(m_settings, Setting::clipboardPastePlain(),
                                        tr("Paste without formatting"))},
             {},
             std::nullopt,
             nullptr});
    }
    QList<QWidget*> never;
    for (const ClipboardPaneModel::SensitiveApp& app : m_model.sensitiveApps())
        never.append(sensitiveRow(app.id, app.name, app.icon, app.found));
    auto* add = new SettingsButton(tr("Add App…"));
    connect(add, &QPushButton::clicked, &m_model, &ClipboardPaneModel::addSensitiveApp);
    auto* restore = new SettingsButton(tr("Restore Standard List"));
    restore->setObjectName(QStringLiteral("clipboard.restoreStandardList"));
    connect(restore, &QPushButton::clicked, &m_model, &ClipboardPaneModel::restoreStandardList);
    // Added after the applications, so an empty list still offers both ways to fill it.
    never.append(buttonLine({add, restore}));
    sections.append(
        {tr("Never keep copies from"), never,
         tr("Passwords that password managers mark as secret are never written to disk, from any app."),
         std::nullopt, nullptr});
    sections.append({tr("Limits"),
                     {menuRow(m_settings, Setting::clipboardMaxTextKB(), tr("Largest text"),
                              ClipboardPaneRules::textLimits(), &ClipboardPaneRules::textLimitTitle),
                      menuRow(m_settings, Setting::clipboardMaxImageMB(), tr("Largest image"),
                              ClipboardPaneRules::imageLimits(), &ClipboardPaneRules::imageLimitTitle)},
                     {},
                     std::nullopt,
                     nullptr});
    return sections;
}

// Makes one line of the never-keep list: icon, name and a remove button. An application that is
// not found keeps its row, dimmed and with a note, so its entry can still be removed.
QWidget* ClipboardPane::sensitiveRow(const QString& id, const QString& name, const QIcon& icon, bool found) {
    auto* row = new QWidget;
    // The id makes the name distinct for each row: kde-foo gives clipboard.never.kde-foo.
    row->setObjectName(QStringLiteral("clipboard.never.") + id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(SettingsForm::applicationIcon(icon, found, row));
    auto* title = new QLabel(name, row);
    title->setFont(settingsFont(13));
    if (!found)
        TextTint::apply(title, SettingsLook::detail());
    line->addWidget(title);
    if (!found)
        line->addWidget(SettingsForm::detailLabel(tr("Not on this computer"), row));
    // The stretch takes the spare width, which puts the remove button at the far end of the row.
    line->addStretch(1);
    auto* remove = new QToolButton(row);
    remove->setAutoRaise(true);
    remove->setIcon(Theme::symbol(QStringLiteral("minus.circle"), 13));
    // The button shows only an icon, so a screen reader needs this text to tell which application
    // it removes.
    remove->setAccessibleName(tr("Remove %1").arg(name));
    // The id is captured by value because the reference passed in need not outlive this call,
    // while the click comes later. Removing it changes the observed setting, and the rebuild then
    // drops the row.
    connect(remove, &QToolButton::clicked, &m_model, [this, id] { m_model.removeSensitiveApp(id); });
    line->addWidget(remove);
    return row;
}

void ClipboardPane::showPermissions() {
    // There is no label without a paste driver, before the first build, or after a rebuild has
    // deleted the old one.
    if (!m_pasteStatus)
        return;
    m_pasteStatus->setText(m_model.pasteAllowed() ? tr("Allowed") : tr("Needs X11"));
    TextTint::apply(m_pasteStatus, SettingsLook::detail());
}

} // namespace brindlet
