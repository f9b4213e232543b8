/*
 * Builds the column of pane rows beside the selected pane, with a footer under it. The constructor
 * sorts the panes into groups, and addGroup turns each group into rows. A click does not mark its
 * row directly: it sets the selection in the shared SettingsNavigation, whose selectedChanged
 * signal runs showSelection, so a selection made elsewhere in the program reaches the rows the
 * same way. The compact form is fixed at construction, so another width class needs a new sidebar.
 */
#include "app/Settings/SettingsSidebar.h"

#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Look/TextTint.h"
#include "app/Look/Theme.h"
#include "app/Settings/SettingsSidebarRow.h"
#include "core/Look/SettingsLook.h"
#include "core/Settings/SettingsNavigation.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

namespace brindlet {

namespace {

// A pane whose id is in neither set goes to Tools: "files" does, and so would a new pane until its
// id is added here.
const QSet<QString> appPanes{QStringLiteral("general"), QStringLiteral("profiles")};
const QSet<QString> keyboardPanes{QStringLiteral("shortcuts")};

QLabel* quiet(const QString& text, double points, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(settingsFont(points, weight));
    TextTint::apply(label, SettingsLook::detail());
    return label;
}

} // namespace

// The pane list and version are read only during construction, but navigation is kept by reference
// and must outlive the sidebar.
SettingsSidebar::SettingsSidebar(SettingsNavigation& navigation, const QList<SettingsPane>& panes,
                                 const QString& version, bool compact, QWidget* parent)
    : QWidget(parent), m_navigation(navigation), m_compact(compact) {
    setObjectName(QStringLiteral("settings.sidebar"));
    auto* stack = new QVBoxLayout(this);
    stack->setSpacing(2);
    stack->setContentsMargins(compact ? 8 : 10, 10, compact ? 8 : 10, 16);
    QList<SettingsPane> app;
    QList<SettingsPane> tools;
    QList<SettingsPane> keyboard;
    // Appending in list order keeps the caller's order within each group.
    for (const SettingsPane& pane : panes)
        (appPanes.contains(pane.id) ? app : keyboardPanes.contains(pane.id) ? keyboard : tools).append(pane);
    // The product's name, the same in every language.
    addGroup(QStringLiteral("Brindlet"), app);
    stack->addSpacing(10);
    //: Settings sidebar: the group of panes about one tool each
    addGroup(tr("Tools"), tools);
    stack->addSpacing(10);
    //: Settings sidebar: the group with the Shortcuts pane
    addGroup(tr("Keyboard"), keyboard);
    // The stretch takes the spare height and pushes the footer to the bottom; the spacing after it
    // is the least gap that remains in a short window.
    stack->addStretch(1);
    stack->addSpacing(12);

    //: Settings sidebar: what the footer says, with the version line
    const QString spoken = tr("Brindlet, %1").arg(version);
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("settings.sidebar.footer"));
    footer->setAccessibleName(spoken);
    auto* line = new QHBoxLayout(footer);
    line->setContentsMargins(compact ? 0 : 8, 0, compact ? 0 : 8, 0);
    line->setSpacing(10);
    auto* icon = new QLabel(footer);
    icon->setPixmap(QApplication::windowIcon().pixmap(30, 30));
    icon->setFixedSize(30, 30);
    // The compact footer has no text, so the tooltip carries the version instead.
    icon->setToolTip(compact ? spoken : QString());
    line->addWidget(icon, 0, compact ? Qt::AlignHCenter : Qt::AlignLeft);
    if (!compact) {
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* wordmark = new QLabel(QStringLiteral("Brindlet"), footer);
        wordmark->setFont(settingsFont(15, QFont::DemiBold));
        texts->addWidget(wordmark);
        QLabel* versionLine = quiet(version, 11, QFont::Normal, footer);
        versionLine->setObjectName(QStringLiteral("settings.version"));
        versionLine->setWordWrap(true);
        texts->addWidget(versionLine);
        line->addLayout(texts, 1);
    }
    stack->addWidget(footer);
    // The signal reports only later changes, so the current selection is marked once by hand,
    // after the rows exist.
    showSelection();
    connect(&m_navigation, &SettingsNavigation::selectedChanged, this, &SettingsSidebar::showSelection);
}

// The cast relies on the constructor having installed its QVBoxLayout before the first call. An
// empty group still gets its heading or divider.
void SettingsSidebar::addGroup(const QString& title, const QList<SettingsPane>& panes) {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (m_compact) {
        auto* divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        divider->setFixedHeight(1);
        divider->setContentsMargins(6, 0, 6, 0);
        layout->addWidget(divider);
        layout->addSpacing(4);
    } else {
        QLabel* heading = quiet(title, 11, QFont::DemiBold, this);
        heading->setContentsMargins(10, 0, 10, 2);
        heading->setAccessibleDescription(QStringLiteral("heading"));
        layout->addWidget(heading);
    }
    for (const SettingsPane& pane : panes) {
        auto* row = new SettingsSidebarRow(pane, m_compact, this);
        // The id is copied into the lambda because pane refers to an element of a list local to
        // the constructor, gone by the time of a click.
        connect(row, &QAbstractButton::clicked, this, [this, id = pane.id] { m_navigation.setSelected(id); });
        layout->addWidget(row, 0, m_compact ? Qt::AlignHCenter : Qt::Alignment());
        m_rows.append(row);
    }
}

// Rows are matched by object name, so this prefix must stay equal to the one SettingsSidebarRow
// sets. Every row is told, not just the two that change, which also lets an unselected row drop
// its focus frame. With no match, no row is marked.
void SettingsSidebar::showSelection() {
    for (SettingsSidebarRow* row : m_rows)
        row->setSelected(row->objectName() == QStringLiteral("settings.pane.") + m_navigation.selected());
}

void SettingsSidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::color(SettingsLook::sidebarBackground(), this));
}

} // namespace brindlet
