/*
 * Builds the searchable shortcut list as form sections, and builds it anew when the search text
 * changes or when stored keys change during a search. Both triggers go through scheduleRebuild(),
 * which waits for the event loop and then hands the result of sections() to the form. The search
 * row is made once, in the constructor, and heads each new list, while the shortcut rows and the
 * footer are created afresh. sections() also notes which ids passed the search, so shownIDs()
 * describes the last build.
 */
#include "app/Settings/ShortcutsPane.h"

#include "app/Kit/Settings/SettingsButton.h"
#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Look/Theme.h"
#include "app/Settings/ShortcutRow.h"
#include "app/Settings/ShortcutsPaneModel.h"
#include "core/Look/SettingsLook.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Settings/ShortcutSearch.h"
#include "core/Text/ShortcutCatalog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace brindlet {

ShortcutsPane::ShortcutsPane(ShortcutsPaneModel& model, SettingsStore& settings,
                             SettingsNavigation* navigation, QWidget* parent)
    : SettingsForm(navigation, parent), m_model(model), m_settings(settings), m_searchRow(new QWidget(this)) {
    setObjectName(QStringLiteral("settings.form"));
    auto* line = new QHBoxLayout(m_searchRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* glass = new QLabel(m_searchRow);
    const QIcon symbol = Theme::symbol(QStringLiteral("magnifyingglass"), 13, QFont::Normal, {},
                                       Theme::color(SettingsLook::detail(), this));
    glass->setPixmap(
        symbol.pixmap(Theme::symbolSize(symbol).isValid() ? Theme::symbolSize(symbol) : QSize(16, 16)));
    line->addWidget(glass);
    m_search = new QLineEdit(m_searchRow);
    m_search->setObjectName(QStringLiteral("shortcuts.search"));
    m_search->setFrame(false);
    m_search->setFont(settingsFont(13));
    //: Settings › Shortcuts: the accessible name of the search field
    m_search->setAccessibleName(tr("Search"));
    //: Settings › Shortcuts: the search field's prompt
    m_search->setPlaceholderText(tr("Search, like “bold” or Ctrl+B"));
    line->addWidget(m_search, 1);
    auto* clear = new QToolButton(m_searchRow);
    clear->setObjectName(QStringLiteral("shortcuts.clearSearch"));
    clear->setAutoRaise(true);
    clear->setIcon(Theme::symbol(QStringLiteral("xmark.circle.fill"), 12, QFont::Normal, {},
                                 Theme::color(SettingsLook::detail(), this)));
    //: Settings › Shortcuts: the button that empties the search field
    clear->setAccessibleName(tr("Clear the search"));
    clear->setVisible(false);
    line->addWidget(clear);
    // Emptying the field fires textChanged, so the handler below hides this button and schedules
    // the full list; the click needs no code of its own.
    connect(clear, &QToolButton::clicked, m_search, &QLineEdit::clear);
    connect(m_search, &QLineEdit::textChanged, this, [this, clear](const QString& text) {
        clear->setVisible(!text.isEmpty());
        scheduleRebuild();
    });
    // What a search by keys finds changes with the keys.
    m_observation =
        m_settings.observe(QList<AnySettingKey>{Setting::shortcuts().erased()}, [this](const QString&) {
            // With a blank search a key change leaves the list standing. With text in it, a row
            // may start or stop matching, for example when the keys searched for have just been
            // given to another shortcut.
            if (!m_search->text().trimmed().isEmpty())
                scheduleRebuild();
        });
    setBuilder([this] { return sections(); });
}

ShortcutsPane::~ShortcutsPane() {
    // The model is shared and must outlive the pane. A recording left running would keep its event
    // filter and go on taking key presses with no row here to show it.
    m_model.stopRecording();
}

QStringList ShortcutsPane::shownIDs() const {
    return m_shown;
}

void ShortcutsPane::scheduleRebuild() {
    // Several changes before the event loop runs again share one rebuild: three letters arriving
    // in one go set the timer once, and sections() then reads the final text.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // Later: the rows may be in the middle of handling a click.
    QTimer::singleShot(0, this, [this] {
        // Cleared before building, so a change made during the rebuild can schedule another one.
        // The timer is bound to this pane and does not fire once the pane is gone.
        m_rebuildPending = false;
        // Read before setSections(), because laying the search row out again can cost it the focus
        // and interrupt the typing.
        const bool searching = m_search->hasFocus();
        setSections(sections());
        if (searching)
            m_search->setFocus();
    });
}

// Not a plain getter: each call creates new row widgets and overwrites m_shown. The order is
// search, matching groups, the no-match line if needed, footer; a query matching two shortcuts of
// one group gives three sections.
QList<SettingsSection> ShortcutsPane::sections() {
    const QString query = m_search->text();
    const ShortcutOverrides overrides = m_settings.value(Setting::shortcuts());
    // The same widget goes into each list, and m_search points into it, so it has to survive the
    // replacement of the sections.
    QList<SettingsSection> out{{{}, {m_searchRow}, {}, std::nullopt, nullptr}};
    m_shown.clear();
    for (const ShortcutGroup& group : ShortcutCatalog::groups()) {
        QList<QWidget*> rows;
        for (const ShortcutDefinition& definition : group.rows) {
            // The overrides are passed along so that a search by keys can look at the user's keys
            // and not just the standard ones. They are read once per build, so all rows are
            // matched against the same state.
            if (!ShortcutSearch::matches(definition, query, overrides))
                continue;
            rows.append(new ShortcutRow(m_model, m_settings, definition));
            m_shown.append(definition.id);
        }
        // A group without a match is left out together with its title.
        if (!rows.isEmpty())
            out.append({group.title, rows, {}, std::nullopt, nullptr});
    }
    if (m_shown.isEmpty()) {
        //: Settings › Shortcuts: the search found nothing; the search text between the quotes
        QLabel* nothing = detailLabel(tr("No shortcut matches “%1”.").arg(query));
        nothing->setObjectName(QStringLiteral("shortcuts.noMatch"));
        nothing->setFont(settingsFont(13));
        out.append({{}, {nothing}, {}, std::nullopt, nullptr});
    }
    //: Settings › Shortcuts: gives every shortcut its standard keys
    auto* restore = new SettingsButton(tr("Restore Standard Shortcuts"), SettingsButton::Kind::plain);
    restore->setObjectName(QStringLiteral("shortcuts.restore"));
    connect(restore, &QPushButton::clicked, this, [this] { m_model.restoreStandard(); });
    //: Settings › Shortcuts: the hint under the list
    QWidget* footer = SettingsForm::row(
        detailLabel(tr("Click a key to change it; Backspace turns it off, Esc keeps it.")), restore);
    out.append({{}, {footer}, {}, std::nullopt, nullptr});
    return out;
}

} // namespace brindlet
