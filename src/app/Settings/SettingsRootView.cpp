#include "app/Settings/SettingsRootView.h"

#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Look/Theme.h"
#include "app/Settings/PaneHeaderCard.h"
#include "app/Settings/SettingsSidebar.h"
#include "app/Settings/SettingsSidebarRow.h"
#include "core/Look/ThemePalette.h"
#include "core/Settings/SettingsFormRules.h"
#include "core/Settings/SettingsNavigation.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace brindlet {

namespace {

constexpr int sidebarInset = 10; // the sidebar's side margins around its rows

// The one-point line between the sidebar and the pane.
class Divider final : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::color(ThemePalette::divider(), this));
    }
};

} // namespace

SettingsRootView::SettingsRootView(SettingsNavigation& navigation, QList<SettingsPane> panes, QString version,
                                   QWidget* parent)
    : QWidget(parent), m_navigation(navigation), m_panes(std::move(panes)), m_version(std::move(version)),
      m_shelf(std::make_unique<QWidget>()) {
    setMinimumSize(512, 420);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    makeSidebar();
    m_row->addWidget(new Divider(this));
    m_paneArea = new QVBoxLayout;
    m_paneArea->setContentsMargins(0, 18, 0, 0);
    m_paneArea->setSpacing(0);
    m_row->addLayout(m_paneArea, 1);
    showPane();
    connect(&m_navigation, &SettingsNavigation::selectedChanged, this, &SettingsRootView::showPane);
}

SettingsRootView::~SettingsRootView() = default;

SettingsSidebar* SettingsRootView::sidebar() const {
    return m_sidebar;
}

QWidget* SettingsRootView::paneContent() const {
    return m_content;
}

void SettingsRootView::makeSidebar() {
    const bool compact = SettingsFormRules::compactSidebar(width());
    auto* sidebar = new SettingsSidebar(m_navigation, m_panes, m_version, compact, this);
    // Wider than 208 only when a title would be cut at a large text size or in a long language.
    int wanted = 208;
    if (!compact)
        for (const SettingsSidebarRow* row : sidebar->rows())
            wanted = std::max(wanted, row->sizeHint().width() + 2 * sidebarInset);
    sidebar->setFixedWidth(compact ? 60 : wanted);
    if (m_sidebar) {
        m_row->replaceWidget(m_sidebar, sidebar);
        delete m_sidebar;
    } else {
        m_row->addWidget(sidebar);
    }
    m_sidebar = sidebar;
}

QWidget* SettingsRootView::content(const SettingsPane& pane) {
    QPointer<QWidget>& made = m_contents[pane.id];
    if (!made) {
        made = pane.makeContent ? pane.makeContent(m_navigation) : new QWidget;
        made->setParent(m_shelf.get());
    }
    return made;
}

void SettingsRootView::showPane() {
    delete m_header;
    if (m_content) {
        m_paneArea->removeWidget(m_content);
        // Out of the window's tree: a hidden pane's widgets are never found in the shown one.
        m_content->setParent(m_shelf.get());
    }
    const SettingsPane* pane = nullptr;
    for (const SettingsPane& one : m_panes) {
        if (one.id == m_navigation.selected()) {
            pane = &one;
            break;
        }
    }
    if (!pane && !m_panes.isEmpty())
        pane = &m_panes.first();
    if (!pane)
        return;
    // The header card sits 20 in from both sides; the form pads itself.
    m_header = new QWidget(this);
    auto* inset = new QHBoxLayout(m_header);
    inset->setContentsMargins(20, 0, 20, 0);
    inset->addWidget(new PaneHeaderCard(*pane, m_header));
    m_paneArea->addWidget(m_header);
    m_content = content(*pane);
    // A pane selected anew starts at its top; a kept place is brought back by the form itself.
    if (auto* form = qobject_cast<QScrollArea*>(m_content.data()))
        form->verticalScrollBar()->setValue(0);
    m_content->setParent(this);
    m_paneArea->addWidget(m_content, 1);
    m_header->show();
    m_content->show();
}

void SettingsRootView::rebuild() {
    setFont(settingsFont(13));
    // Kept panes take the same font, so moving one in resolves nothing anew.
    m_shelf->setFont(font());
    delete m_content;
    for (const QPointer<QWidget>& made : std::as_const(m_contents))
        delete made;
    m_contents.clear();
    makeSidebar();
    showPane();
    update();
}

void SettingsRootView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_sidebar && m_sidebar->isCompact() != SettingsFormRules::compactSidebar(event->size().width()))
        makeSidebar();
}

void SettingsRootView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const ColourWash wash = Theme::chosenWash();
    if (wash != ColourWash::none)
        painter.fillRect(rect(), Theme::wash(wash, this));
}

} // namespace brindlet
