/*
 * Shows one settings pane as a scrolling column of cards, made from the sections that a builder
 * function returns. setSections makes the whole content anew and deletes the old, gathering a run
 * of advanced sections in one shared area. rebuild calls the builder again and keeps the scroll
 * place; it runs at once when this pane's Advanced area opens or closes, and from the event loop
 * after rebuildLater. The navigation object may be null; it supplies the pane, the open Advanced
 * areas and a scroll offset to restore.
 */
#include "app/Kit/Settings/SettingsForm.h"

#include "app/Kit/Settings/GroupDivider.h"
#include "app/Kit/Settings/SettingLabel.h"
#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Kit/Settings/SettingsRowLayout.h"
#include "app/Look/TextTint.h"
#include "app/Look/Theme.h"
#include "core/Look/SettingsLook.h"
#include "core/Settings/SettingsNavigation.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace brindlet {

namespace {

constexpr double cardRadius = 12;

// A rounded card filled with a palette colour and bordered inside by the wash's edge.
class CardView final : public QWidget {
public:
    CardView(AdaptiveColor fill, QWidget* parent) : QWidget(parent), m_fill(fill) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half pixel puts the 1 px border on whole pixels inside the widget.
        const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(Theme::washEdge(Theme::chosenWash(), this), 1));
        painter.setBrush(Theme::color(m_fill, this));
        painter.drawRoundedRect(shape, cardRadius, cardRadius);
    }

private:
    AdaptiveColor m_fill;
};

} // namespace

QLabel* SettingsForm::detailLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(settingsFont(11));
    label->setWordWrap(true);
    TextTint::apply(label, SettingsLook::detail());
    return label;
}

// A null icon is replaced by the theme's generic program icon; an application that was not found
// is shown faded.
QLabel* SettingsForm::applicationIcon(const QIcon& icon, bool found, QWidget* parent) {
    auto* picture = new QLabel(parent);
    picture->setFixedSize(18, 18);
    picture->setAlignment(Qt::AlignCenter);
    const QIcon shown = icon.isNull() ? QIcon::fromTheme(QStringLiteral("application-x-executable")) : icon;
    picture->setPixmap(shown.pixmap(18, 18));
    if (!found) {
        auto* faded = new QGraphicsOpacityEffect(picture);
        faded->setOpacity(0.45);
        picture->setGraphicsEffect(faded);
    }
    return picture;
}

// Several requests in one turn of the event loop end in a single rebuild. The queued call also
// lets a control's own handler finish before the rebuild deletes that control.
void SettingsForm::rebuildLater() {
    if (m_rebuildWaiting)
        return;
    m_rebuildWaiting = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so a request made while the builder runs queues another rebuild.
            m_rebuildWaiting = false;
            rebuild();
        },
        Qt::QueuedConnection);
}

SettingsNavigation* SettingsForm::navigation() const {
    return m_navigation;
}

bool SettingsForm::advancedOpen() const {
    return m_navigation && m_navigation->advancedOpen().contains(m_pane);
}

void SettingsForm::rebuild() {
    if (!m_builder)
        return;
    m_builtAdvancedOpen = advancedOpen();
    // Read before setSections deletes the content it belongs to. The new content is then sized
    // before the value goes back, because the scroll bar clamps it to its current range; a form
    // that became shorter stops at its end.
    const int place = verticalScrollBar()->value();
    setSections(m_builder());
    widget()->adjustSize();
    verticalScrollBar()->setValue(place);
}

// The scroll area sizes its content at the viewport's width before a scroll bar appears, and
// does not always narrow it once one has: a form borderline in height kept the wider content
// under the bar. The content never needs more than the viewport's width or its own minimum.
void SettingsForm::fitContentWidth() {
    QWidget* content = widget();
    if (!content || !widgetResizable() || m_fitting)
        return;
    // With a viewport of 600 and a minimum of 480, content left at 614 is narrowed to 600.
    const int width = std::max(viewport()->width(), content->minimumSizeHint().width());
    if (content->width() <= width)
        return;
    // Narrower text may wrap onto more lines, so the height is worked out again for the new width.
    const int needed = content->hasHeightForWidth() ? content->heightForWidth(width) : content->height();
    // The resize comes back through eventFilter into this method; the flag stops it there.
    m_fitting = true;
    content->resize(width, std::max(viewport()->height(), needed));
    m_fitting = false;
}

void SettingsForm::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitContentWidth();
}

bool SettingsForm::eventFilter(QObject* watched, QEvent* event) {
    // The scroll area handles the event first, and the width is put right after it. Its answer is
    // returned unchanged.
    const bool handled = QScrollArea::eventFilter(watched, event);
    if (watched == widget() && event->type() == QEvent::Resize)
        fitContentWidth();
    return handled;
}

// The pane is read once, here, so the navigation must already have selected it when the form is
// made.
SettingsForm::SettingsForm(SettingsNavigation* navigation, QWidget* parent)
    : QScrollArea(parent), m_navigation(navigation), m_pane(navigation ? navigation->selected() : QString()) {
    setObjectName(QStringLiteral("settings.form"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setSections({});
}

void SettingsForm::setSections(const QList<SettingsSection>& sections) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(22);
    column->setContentsMargins(20, 14, 20, 24);
    QList<std::optional<AdvancedPart>> parts;
    for (const SettingsSection& section : sections)
        parts.append(section.advanced);
    // The run goes from first up to but not including end. With five sections and a run from 2 to
    // 4, the area is added at 2 and holds sections 2 and 3, while 0, 1 and 4 become cards of their
    // own. An empty run adds no area.
    const auto [first, end] = SettingsFormRules::advancedRun(parts);
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (i == first && first < end)
            column->addWidget(advancedArea(sections.mid(first, end - first), content));
        if (i >= first && i < end)
            continue;
        column->addWidget(card(sections[i], content));
    }
    column->addStretch(1);
    // takeWidget hands the old content to the caller, so it is deleted here, and pointers to
    // controls left in it are dead afterwards. On the first call it is null, which delete accepts.
    delete takeWidget();
    // setWidget switches the content's background fill on, so turning it off must come after.
    setWidget(content);
    // The wash shows through the form.
    content->setAutoFillBackground(false);
}

void SettingsForm::setBuilder(std::function<QList<SettingsSection>()> builder) {
    // Only the first builder connects the signal; a later one would otherwise add a second
    // connection and a second check for each change.
    const bool first = !m_builder;
    m_builder = std::move(builder);
    m_builtAdvancedOpen = advancedOpen();
    setSections(m_builder());
    if (!first || !m_navigation)
        return;
    // Only this pane's own Advanced area: the other panes' views are kept too.
    connect(m_navigation, &SettingsNavigation::advancedOpenChanged, this, [this] {
        if (advancedOpen() != m_builtAdvancedOpen)
            rebuild();
    });
}

QWidget* SettingsForm::card(const SettingsSection& section, QWidget* parent) {
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("settings.section"));
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    if (!section.header.isEmpty()) {
        auto* header = new QLabel(section.header, block);
        header->setFont(settingsFont(13, QFont::DemiBold));
        header->setContentsMargins(10, 0, 10, 0);
        // A long header (German) takes a second line rather than widening the form.
        header->setWordWrap(true);
        header->setAccessibleDescription(QStringLiteral("heading"));
        stack->addWidget(header);
    }
    auto* card = new CardView(SettingsLook::groupBackground(), block);
    card->setObjectName(QStringLiteral("settings.card"));
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < section.rows.size(); ++i) {
        // Dividers go between rows only: three rows get two.
        if (i > 0) {
            auto* divider = new QWidget(card);
            auto* inset = new QHBoxLayout(divider);
            inset->setContentsMargins(10, 0, 10, 0);
            inset->addWidget(new GroupDivider(divider));
            rows->addWidget(divider);
        }
        auto* holder = new QWidget(card);
        auto* padding = new QHBoxLayout(holder);
        padding->setContentsMargins(10, 10, 10, 10);
        // The holder becomes the row's owner, so the row is deleted with the form's content.
        section.rows[i]->setParent(holder);
        padding->addWidget(section.rows[i]);
        rows->addWidget(holder);
    }
    stack->addWidget(card);
    if (!section.footer.isEmpty()) {
        QLabel* footer = detailLabel(section.footer, block);
        footer->setContentsMargins(10, 0, 10, 0);
        stack->addWidget(footer);
    }
    return block;
}

QWidget* SettingsForm::advancedArea(const QList<SettingsSection>& sections, QWidget* parent) {
    auto* area = new CardView(SettingsLook::advancedBackground(), parent);
    area->setObjectName(QStringLiteral("settings.advanced"));
    auto* stack = new QVBoxLayout(area);
    stack->setSpacing(18);
    // A single section fills the area to its bottom edge; from two on, 14 px are left under the
    // last card.
    stack->setContentsMargins(0, 0, 0, sections.size() >= 2 ? 14 : 0);
    for (const SettingsSection& section : sections) {
        // The bar spans the area's full width, while other sections are inset by 12. A bar section
        // without its widget is drawn as an ordinary card.
        if (section.advanced == AdvancedPart::bar && section.bar) {
            section.bar->setParent(area);
            stack->addWidget(section.bar);
            continue;
        }
        auto* inset = new QWidget(area);
        auto* margins = new QVBoxLayout(inset);
        margins->setContentsMargins(12, 0, 12, 0);
        margins->addWidget(card(section, inset));
        stack->addWidget(inset);
    }
    return area;
}

// The row has no parent yet; it gets one when a card takes it in. A null control leaves the label
// alone in the row.
QWidget* SettingsForm::row(QWidget* label, QWidget* control) {
    auto* row = new QWidget;
    auto* layout = new SettingsRowLayout(row);
    layout->setLabel(label);
    if (control)
        layout->setControl(control);
    return row;
}

QWidget* SettingsForm::row(const QString& title, const QString& detail, QWidget* control) {
    return row(new SettingLabel(title, detail), control);
}

QList<QWidget*> SettingsForm::blocks() const {
    QList<QWidget*> out;
    if (!widget())
        return out;
    for (QObject* child : widget()->children()) {
        // The content's children include its layout, which is no widget and is skipped by the
        // cast.
        if (auto* block = qobject_cast<QWidget*>(child))
            out.append(block);
    }
    return out;
}

void SettingsForm::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    if (!m_navigation || m_navigation->scrollOffset <= 0)
        return;
    const double kept = m_navigation->scrollOffset;
    const double keptHeight = m_navigation->scrollContentHeight;
    // Cleared before the timer fires, so the offset is restored once and not at every later show.
    m_navigation->scrollOffset = 0;
    // Waits for the next turn of the event loop, so pending layout work can settle the height that
    // the offset is fitted to. The timer is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, [this, kept, keptHeight] {
        const double height = widget() ? widget()->height() : 0;
        verticalScrollBar()->setValue(SettingsFormRules::restoredOffset(kept, keptHeight, height));
    });
}

} // namespace brindlet
