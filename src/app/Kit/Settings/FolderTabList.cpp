/*
 * Shows a tool's folder tabs as reorderable rows, or a note when there are none. Data comes in
 * through setTabs, which builds a new row for each tab; user actions go out as moveRequested and
 * removeRequested. Neither request edits the list here, so the display follows only once the owner
 * calls setTabs again.
 */
#include "app/Kit/Settings/FolderTabList.h"

#include "app/Kit/Settings/ReorderableRows.h"
#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Kit/Settings/SettingsForm.h"
#include "app/Kit/TruncateOnOneLine.h"
#include "app/Look/Theme.h"
#include "core/Files/HomePath.h"
#include "core/Look/SettingsLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace brindlet {

namespace {

constexpr int gripHeight = 34;

} // namespace

FolderTabList::FolderTabList(QString home, QWidget* parent)
    : QStackedWidget(parent), m_home(std::move(home)), m_rows(new ReorderableRows(0, gripHeight)) {
    QLabel* none = SettingsForm::detailLabel(tr("No folder tabs yet."));
    none->setFont(settingsFont(13));
    // The order of the two addWidget calls fixes the page numbers: the note is 0 and the rows are
    // 1, as setTabs expects.
    addWidget(none);
    // Passed on signal to signal, with the from and to positions unchanged.
    connect(m_rows, &ReorderableRows::moveRequested, this, &FolderTabList::moveRequested);
    addWidget(m_rows);
}

void FolderTabList::setTabs(const QList<FolderReference>& tabs) {
    QList<ReorderableRows::Item> items;
    for (const FolderReference& tab : tabs)
        items.append({tab.id, tabRow(tab)});
    // An empty list is passed on as well, so rows of removed tabs do not linger behind the note.
    m_rows->setItems(items);
    setCurrentIndex(tabs.isEmpty() ? 0 : 1);
}

QWidget* FolderTabList::tabRow(const FolderReference& tab) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* symbol = new QLabel(row);
    const QIcon folder = Theme::symbol(QStringLiteral("folder"), 13, QFont::Normal, {},
                                       Theme::color(SettingsLook::detail(), row));
    symbol->setPixmap(folder.pixmap(Theme::symbolSize(folder)));
    line->addWidget(symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* title = new QLabel(tab.name, row);
    title->setFont(settingsFont(13));
    truncateOnOneLine(title);
    QLabel* where = SettingsForm::detailLabel(abbreviatedHomePath(tab.path, m_home), row);
    where->setToolTip(tab.path);
    // Cutting the middle keeps both the start of the path and the folder's own name visible; the
    // tooltip has it in full.
    truncateOnOneLine(where, Qt::ElideMiddle);
    texts->addWidget(title);
    texts->addWidget(where);
    line->addLayout(texts, 1);
    auto* remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("settings.removeTab"));
    remove->setAutoRaise(true);
    remove->setIcon(Theme::symbol(QStringLiteral("minus.circle"), 13));
    remove->setToolTip(tr("Remove this tab. The folder itself stays where it is."));
    remove->setAccessibleName(tr("Remove %1").arg(tab.name));
    // The id is copied into the handler because the tab reference need not outlive this call,
    // while the button does. Sending the id rather than a position keeps the request right if the
    // order changes.
    connect(remove, &QToolButton::clicked, this, [this, id = tab.id] { emit removeRequested(id); });
    line->addWidget(remove);
    return row;
}

} // namespace brindlet
