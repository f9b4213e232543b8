/*
 * Builds a bar that opens and closes a pane's advanced settings, together with the sections shown
 * under it. Which panes are open is kept in the navigation object alone: a click changes the set
 * there, while sections() and the painting read it back.
 */
#include "app/Kit/Settings/AdvancedSections.h"

#include "app/Kit/Settings/Disclosure.h"
#include "app/Kit/Settings/SettingsFonts.h"
#include "core/Settings/SettingsNavigation.h"

#include <QPainter>
#include <utility>

namespace brindlet {

namespace {
constexpr int chevronBox = 14;
} // namespace

bool AdvancedSections::isOpen(const SettingsNavigation* navigation, const QString& pane) {
    return navigation && navigation->advancedOpen().contains(pane);
}

bool AdvancedSections::isOpen(const SettingsNavigation* navigation) {
    return navigation && isOpen(navigation, navigation->selected());
}

QList<SettingsSection> AdvancedSections::sections(SettingsNavigation* navigation,
                                                  const std::function<QList<SettingsSection>()>& content) {
    // Without a navigation the pane is empty and counts as closed, so the list holds just the bar.
    return sections(navigation, navigation ? navigation->selected() : QString(), content);
}

QList<SettingsSection> AdvancedSections::sections(SettingsNavigation* navigation, const QString& pane,
                                                  const std::function<QList<SettingsSection>()>& content) {
    // Every call makes a new bar without a parent, which goes out with the returned list.
    QList<SettingsSection> out{{{}, {}, {}, AdvancedPart::bar, new AdvancedSections(navigation, pane)}};
    // `content` runs only for an open pane, so nothing is built for a closed one.
    if (!isOpen(navigation, pane) || !content)
        return out;
    // Taken by value, so that the section can be marked before it is appended.
    for (SettingsSection section : content()) {
        section.advanced = AdvancedPart::section;
        out.append(section);
    }
    return out;
}

AdvancedSections::AdvancedSections(SettingsNavigation* navigation, QWidget* parent)
    : AdvancedSections(navigation, navigation ? navigation->selected() : QString(), parent) {}

// The pane is fixed here: a later change of selection does not alter which pane this bar toggles.
AdvancedSections::AdvancedSections(SettingsNavigation* navigation, QString pane, QWidget* parent)
    : QAbstractButton(parent), m_navigation(navigation), m_pane(std::move(pane)) {
    setObjectName(QStringLiteral("settings.advancedBar"));
    //: Settings: the bar that shows a pane's less common options
    setText(tr("Advanced"));
    setFont(settingsFont(13, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleDescription(disclosureValue(isOpen(m_navigation, m_pane)));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_navigation)
            return;
        QSet<QString> open = m_navigation->advancedOpen();
        // remove() returns false when the pane was not in the set, and then it is added, so each
        // click flips the state.
        if (!open.remove(m_pane))
            open.insert(m_pane);
        m_navigation->setAdvancedOpen(open);
    });
}

QSize AdvancedSections::sizeHint() const {
    // Margin, chevron, gap, text and margin: a text 50 wide gives 22 + 14 + 8 + 50 + 22 = 116.
    return {22 + chevronBox + 8 + fontMetrics().horizontalAdvance(text()) + 22, fontMetrics().height() + 26};
}

void AdvancedSections::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawDisclosureChevron(painter, QRectF(22, (height() - chevronBox) / 2.0, chevronBox, chevronBox),
                          isOpen(m_navigation, m_pane) ? 1 : 0, this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Starts at 44, just past the chevron and its gap, matching the width counted in sizeHint().
    painter.drawText(rect().adjusted(22 + chevronBox + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace brindlet
