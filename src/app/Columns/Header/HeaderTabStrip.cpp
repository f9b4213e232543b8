/*
 * Shows a column's tabs as a row of buttons and turns clicks, tab drags and drops into signals and
 * delegate calls. New tabs, a new mode or new add titles go through rebuild(), which discards the
 * buttons and makes fresh ones, while TabStripGeometry works out the frames from the slot widths
 * and the current drag. A tab drag runs through beginDrag(), dragBy(), endDrag() and finishDrag()
 * and shares m_drag between them. The strip does not reorder its own tabs: it emits tabMoved, and
 * the order changes when updateTabs() brings a new list.
 */
#include "app/Columns/Header/HeaderTabStrip.h"

#include "app/Kit/FillView.h"
#include "app/Kit/SymbolButton.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Motion.h"
#include "app/Look/Theme.h"
#include "core/Columns/TabOrder.h"
#include "core/Look/ThemePalette.h"
#include "core/Timers/MainClock.h"
#include "platform/Headless/Headless.h"

#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QToolButton>
#include <cmath>

namespace brindlet {

namespace {

QFont tabFont(QFont::Weight weight) {
    QFont font;
    font.setPointSizeF(fontPoints(12));
    font.setWeight(weight);
    return font;
}

// One button of the strip: a titled or symbol tab, or the selected-only button. It paints the
// background the strip chooses for it and runs the tab drag from its own mouse events.
class TabButton final : public QAbstractButton {
public:
    TabButton(HeaderTabStrip* strip) : QAbstractButton(strip), m_strip(strip) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }

    // The strip lets go of the button when it is rebuilt; a drag it carried ends there.
    void detach() {
        // The event handlers and paintEvent() test m_strip before using it, so a detached button
        // can finish its current event without reaching back into the strip.
        m_strip = nullptr;
        m_tracking = false;
    }

    QString title;
    QFont font;
    AdaptiveColor textColour;
    QIcon image;
    QIcon trailingImage;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the shadow, which reaches 0.75 past the sides of this frame
        // and 1 below it.
        const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_strip && m_strip->shadowsOf(this)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::color(HeaderTabStrip::chosenShadow(), this));
            painter.drawRoundedRect(frame.adjusted(-0.75, -0.25, 0.75, 1.0), 5.5, 5.5);
        }
        if (const std::optional<QColor> background = m_strip ? m_strip->backgroundOf(this) : std::nullopt) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(*background);
            painter.drawRoundedRect(frame, 5, 5);
        }
        QSizeF imageSize;
        if (!image.isNull()) {
            const QSize size = Theme::symbolSize(image);
            imageSize = size.isValid() ? QSizeF(size) : QSizeF(16, 16);
            const QPointF at((width() - imageSize.width()) / 2, (height() - imageSize.height()) / 2);
            image.paint(&painter, QRectF(at, imageSize).toRect());
            return;
        }
        painter.setFont(font);
        painter.setPen(Theme::color(textColour, this));
        QRectF textRect = rect();
        QSizeF trailingSize;
        if (!trailingImage.isNull()) {
            const QSize size = Theme::symbolSize(trailingImage);
            trailingSize = size.isValid() ? QSizeF(size) : QSizeF(8, 8);
            textRect.setRight(textRect.right() - trailingSize.width() - 4);
        }
        const QFontMetricsF metrics(font);
        const QString shown = metrics.elidedText(title, Qt::ElideNone, textRect.width());
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);
        if (!trailingImage.isNull()) {
            // The title is centred, so its right end lies half its width past the centre. In a
            // button 100 wide with a chevron 8 wide the text gets 88; a title of 40 ends at 64 and
            // the chevron starts at 66. A title wider than 88 is counted as 88, which puts the
            // chevron at 90 and keeps it inside the button.
            const double textRight =
                textRect.center().x() + std::min(metrics.horizontalAdvance(title), textRect.width()) / 2;
            const QPointF at(textRight + 2, (height() - trailingSize.height()) / 2);
            trailingImage.paint(&painter, QRectF(at, trailingSize).toRect());
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        // A press that cannot start a drag goes to QAbstractButton, which later emits clicked. A
        // draggable press is kept from the base class, so no clicked follows and
        // mouseReleaseEvent() calls tabClicked() itself; doing both would select the tab twice.
        if (event->button() != Qt::LeftButton || !m_strip || !m_strip->canDrag(this)) {
            m_tracking = false;
            QAbstractButton::mousePressEvent(event);
            return;
        }
        m_tracking = true;
        m_begun = false;
        // Global, because the button moves along with the drag and a position relative to it would
        // shift under the pointer.
        m_startX = event->globalPosition().x();
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!m_tracking) {
            QAbstractButton::mouseMoveEvent(event);
            return;
        }
        if (!m_strip)
            return;
        const double dx = event->globalPosition().x() - m_startX;
        if (!m_begun) {
            // Less than 4 pixels still counts as a click. Once the drag has begun the threshold no
            // longer matters, so moving back to the start does not turn it into a click again. The
            // distance stays measured from the press, so the tab catches up with the pointer on
            // its first move.
            if (std::abs(dx) < 4)
                return;
            m_begun = true;
            m_strip->beginDrag(this);
        }
        m_strip->dragBy(this, dx);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!m_tracking) {
            QAbstractButton::mouseReleaseEvent(event);
            return;
        }
        m_tracking = false;
        event->accept();
        if (!m_strip)
            return;
        if (m_begun)
            m_strip->endDrag(this);
        else
            m_strip->tabClicked(this);
    }

    void enterEvent(QEnterEvent* event) override {
        QAbstractButton::enterEvent(event);
        if (m_strip)
            m_strip->setHovered(this, true);
    }

    void leaveEvent(QEvent* event) override {
        QAbstractButton::leaveEvent(event);
        if (m_strip)
            m_strip->setHovered(this, false);
    }

private:
    QPointer<HeaderTabStrip> m_strip;
    bool m_tracking = false;
    bool m_begun = false;
    double m_startX = 0;
};

// Rounds the width on its own and not the right edge, so tabs of equal width stay equal wherever
// they start: x 10.4 and width 20.4 give 10 and 20.
QRect pixelRect(const QRectF& rect) {
    return QRect(qRound(rect.x()), qRound(rect.y()), qRound(rect.width()), qRound(rect.height()));
}

} // namespace

AdaptiveColor HeaderTabStrip::chosenBackground() {
    return {ThemeColor::white(0.95), ThemeColor::white(0.16), std::nullopt, std::nullopt};
}
AdaptiveColor HeaderTabStrip::chosenShadow() {
    return {ThemeColor::black(0.22), ThemeColor::black(0.5), std::nullopt, std::nullopt};
}
AdaptiveColor HeaderTabStrip::otherTabText() {
    return {ThemeColor::black(0.70), ThemeColor::white(0.70), ThemeColor::black(0.88),
            ThemeColor::white(0.88)};
}
AdaptiveColor HeaderTabStrip::hoverBackground() {
    return {ThemeColor::black(0.06), ThemeColor::white(0.09), std::nullopt, std::nullopt};
}
AdaptiveColor HeaderTabStrip::stripBackground() {
    return {ThemeColor::black(0.08), ThemeColor::white(0.07), std::nullopt, std::nullopt};
}

// Measured in DemiBold, the weight of the chosen tab, so that choosing another tab leaves the
// widths alone. A title of 41.2 gives 42 + 16 = 58.
double HeaderTabStrip::titleWidth(const QString& title) {
    return std::ceil(QFontMetricsF(tabFont(QFont::DemiBold)).horizontalAdvance(title)) + 16;
}

HeaderTabStrip::HeaderTabStrip(QWidget* parent) : QWidget(parent), m_background(new FillView(this)) {
    m_background->fillColor = stripBackground();
    m_background->cornerRadius = 7;
    m_background->setDecoration(true);
    m_animated = Motion::runs();
    setObjectName(QStringLiteral("header.tabs"));
    setAccessibleName(m_names.group);
}

HeaderTabStrip::~HeaderTabStrip() = default;

// The buttons hold the fonts and images they were made with, so a new text size needs new buttons.
void HeaderTabStrip::makeAnew() {
    rebuild();
}

// Motion::runs() is asked again at each use, so a change made after the strip was built still
// counts.
bool HeaderTabStrip::motion() const {
    return m_animated && Motion::runs();
}

void HeaderTabStrip::setAddTitles(const std::optional<ColumnContent::NewTabTitles>& titles) {
    // Both absent, or both present with equal texts. The has_value() comparison comes first, which
    // makes it valid to dereference m_addTitles after it.
    const bool same =
        titles.has_value() == m_addTitles.has_value() &&
        (!titles || (titles->button == m_addTitles->button && titles->menu == m_addTitles->menu));
    if (same)
        return;
    m_addTitles = titles;
    rebuild();
}

void HeaderTabStrip::setNames(const ColumnContent::TabNames& names) {
    // The choose text is the tooltip given to the selected-only button when it is made, so a new
    // one needs a rebuild.
    const bool chooseChanged = names.choose != m_names.choose;
    m_names = names;
    setAccessibleName(names.group);
    if (chooseChanged)
        rebuild();
}

void HeaderTabStrip::setDropTypes(const QStringList& types) {
    if (types == m_dropTypes)
        return;
    m_dropTypes = types;
    setAcceptDrops(!types.isEmpty());
}

void HeaderTabStrip::updateTabs(const QList<HeaderTab>& tabs, const std::optional<QString>& selected) {
    // Returning early for equal input also spares a running tab drag, which rebuild() would
    // cancel.
    if (tabs == m_tabs && selected == m_selected)
        return;
    m_tabs = tabs;
    m_selected = selected;
    rebuild();
}

void HeaderTabStrip::setMode(Tabs mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    rebuild();
}

// Falls back to 0 when nothing is selected or the selected id is not among the tabs. It also gives
// 0 for an empty list, so check for tabs before using the result as an index.
qsizetype HeaderTabStrip::shownIndex() const {
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        if (m_selected && m_tabs.at(i).id == *m_selected)
            return i;
    }
    return 0;
}

void HeaderTabStrip::cancelDrag() {
    if (m_shift)
        m_shift->stop();
    if (m_glide) {
        // Disconnected before stopping, so that finishDrag() cannot run from this animation and
        // report a move for a drag that is being dropped.
        m_glide->disconnect(this);
        m_glide->stop();
    }
    m_drag.reset();
    m_dragID.clear();
    m_settling = false;
}

// The drag is cancelled first because its animations act on the buttons discarded below.
// Everything that refers to an old button, such as m_hovered, has to be cleared before the new
// ones are made.
void HeaderTabStrip::rebuild() {
    cancelDrag();
    for (QAbstractButton* button : std::as_const(m_buttons)) {
        // A button may be in the middle of its own mouse event; it goes once that is over.
        if (auto* tab = dynamic_cast<TabButton*>(button))
            tab->detach();
        // The old button lives on until the event loop deletes it; without its name, a search by
        // object name finds only its replacement.
        button->setObjectName(QString());
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    if (m_addButton) {
        m_addButton->setObjectName(QString());
        m_addButton->hide();
        m_addButton->deleteLater();
        m_addButton = nullptr;
    }
    m_hovered = nullptr;
    // A drop highlight survives the rebuild as long as its index still exists: index 2 is kept
    // with three tabs and cleared with two.
    if (m_dropIndex && *m_dropIndex >= m_tabs.size())
        m_dropIndex.reset();

    // The colour is copied into the buttons and images here, which is why changeEvent() rebuilds
    // when the palette changes.
    const QColor labelColour = palette().color(QPalette::WindowText);
    const ThemeColor label{{labelColour.redF(), labelColour.greenF(), labelColour.blueF()},
                           labelColour.alphaF()};
    if (m_mode == Tabs::full || m_mode == Tabs::symbols) {
        for (const HeaderTab& tab : std::as_const(m_tabs)) {
            auto* button = new TabButton(this);
            const bool chosen = m_selected && tab.id == *m_selected;
            if (m_mode == Tabs::symbols) {
                const QColor tint = chosen ? labelColour : Theme::color(ThemePalette::secondaryIcon(), this);
                button->image = Theme::symbol(tab.symbol, 13, QFont::Medium, tab.title, tint);
            } else {
                button->title = tab.title;
                button->font = tabFont(chosen ? QFont::DemiBold : QFont::Medium);
                button->setProperty("paintedText", tab.title);
                button->textColour =
                    chosen ? AdaptiveColor{label, label, std::nullopt, std::nullopt} : otherTabText();
            }
            button->setToolTip(tab.tooltip);
            button->setAccessibleName(tab.title);
            button->setProperty("selected", chosen);
            button->setObjectName(QStringLiteral("tab.") + tab.id);
            // Serves tabs that cannot be dragged, such as those in symbols mode; draggable ones
            // reach tabClicked() from their own release event.
            connect(button, &QAbstractButton::clicked, this, [this, button] { tabClicked(button); });
            m_buttons.append(button);
            button->show();
        }
    } else if (m_mode == Tabs::selectedOnly) {
        auto* button = new TabButton(this);
        const HeaderTab* shown = m_tabs.isEmpty() ? nullptr : &m_tabs.at(shownIndex());
        button->title = shown ? shown->title : QString();
        button->font = tabFont(QFont::Medium);
        button->setProperty("paintedText", button->title);
        button->textColour = {label, label, std::nullopt, std::nullopt};
        button->trailingImage = Theme::symbol(QStringLiteral("chevron.down"), 8, QFont::DemiBold);
        button->setToolTip(m_names.choose);
        button->setAccessibleName(shown ? shown->title : m_names.group);
        button->setObjectName(QStringLiteral("tab.selected"));
        // This button stands for the whole list, so a click opens the menu; tabClicked() does
        // nothing in this mode.
        connect(button, &QAbstractButton::clicked, this, &HeaderTabStrip::showTabMenu);
        m_buttons.append(button);
        button->show();
    }
    // In selected-only mode the new-tab item sits in the menu that showTabMenu() builds instead.
    if (m_addTitles && (m_mode == Tabs::full || m_mode == Tabs::symbols) && !m_tabs.isEmpty()) {
        m_addButton = symbolButton(QStringLiteral("plus"), 12, m_addTitles->button, this);
        m_addButton->setToolTip(m_addTitles->button);
        m_addButton->setObjectName(QStringLiteral("tab.add"));
        connect(m_addButton, &QToolButton::clicked, this, [this] { emit addRequested(m_addButton); });
        m_addButton->show();
    }
    paintBackgrounds();
    layoutButtons();
}

QList<double> HeaderTabStrip::titleWidths() const {
    QList<double> widths;
    for (const HeaderTab& tab : m_tabs)
        widths.append(titleWidth(tab.title));
    return widths;
}

QList<double> HeaderTabStrip::slotWidths() const {
    if (m_buttons.isEmpty())
        return {};
    return TabStripGeometry::slotWidths(m_mode, titleWidths(), width());
}

// Works from the titles and not from the current buttons or mode, so a form can be measured before
// setMode() switches to it.
double HeaderTabStrip::width(Tabs form) const {
    return TabStripGeometry::width(form, titleWidths(), shownIndex(), m_addTitles.has_value());
}

double HeaderTabStrip::tabsEnd() const {
    return TabStripGeometry::tabsEnd(slotWidths());
}

// Indexed by tab and not by place on screen. During a drag the entry at m_drag->index is where the
// dragged tab would land, which is how endDrag() finds its destination.
QList<QRectF> HeaderTabStrip::frames() const {
    return TabStripGeometry::frames(slotWidths(), QWidget::width(), height(), m_drag);
}

// Only the x position counts; a point above or below the buttons still hits the tab in that
// column.
std::optional<TabHit> HeaderTabStrip::tabAt(const QPointF& point) const {
    QStringList ids;
    for (const HeaderTab& tab : m_tabs)
        ids.append(tab.id);
    return TabStripGeometry::tabAt(point.x(), frames(), m_addButton != nullptr, tabsEnd(), m_mode, ids,
                                   m_selected);
}

void HeaderTabStrip::layoutButtons() {
    m_background->setGeometry(rect());
    const QList<QRectF> placed = frames();
    for (qsizetype i = 0; i < m_buttons.size() && i < placed.size(); ++i) {
        // The dragged tab follows the pointer or its glide, and a resize in the middle of a drag
        // must not pull it back into a slot. finishDrag() clears m_drag before it comes here, so
        // the tab is then placed like the others.
        if (m_drag && m_drag->index == i)
            continue;
        m_buttons.at(i)->setGeometry(pixelRect(placed.at(i)));
    }
    if (m_addButton)
        m_addButton->setGeometry(
            pixelRect(TabStripGeometry::addFrame(tabsEnd(), QWidget::width(), height())));
}

void HeaderTabStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

void HeaderTabStrip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Left out during a drag, since rebuild() would cancel it.
    if (event->type() == QEvent::PaletteChange && !m_drag)
        rebuild();
}

// The first match wins: drop target, then chosen tab, then hovered tab. A chosen tab therefore
// looks the same under the pointer, and a drop target shows its highlight even when it is chosen.
// The result is empty for a button that is no longer in the strip.
std::optional<QColor> HeaderTabStrip::backgroundOf(const QAbstractButton* button) const {
    const qsizetype i = m_buttons.indexOf(const_cast<QAbstractButton*>(button));
    if (i < 0)
        return std::nullopt;
    if (m_dropIndex == i) {
        QColor colour = palette().color(QPalette::Highlight);
        // The blink switches between two strengths of one colour, so the target stays marked in
        // the dim phase too.
        colour.setAlphaF(m_blink.isOn ? 0.45 : 0.25);
        return colour;
    }
    const bool chosen =
        m_mode != Tabs::selectedOnly && i < m_tabs.size() && m_selected && m_tabs.at(i).id == *m_selected;
    if (chosen)
        return Theme::color(chosenBackground(), this);
    if (m_hovered == button)
        return Theme::color(hoverBackground(), this);
    return std::nullopt;
}

// Has to agree with the chosen case in backgroundOf(): the shadow belongs under the chosen
// background and would show around the translucent drop highlight.
bool HeaderTabStrip::shadowsOf(const QAbstractButton* button) const {
    const qsizetype i = m_buttons.indexOf(const_cast<QAbstractButton*>(button));
    return i >= 0 && m_dropIndex != i && m_mode != Tabs::selectedOnly && i < m_tabs.size() && m_selected &&
           m_tabs.at(i).id == *m_selected;
}

void HeaderTabStrip::paintBackgrounds() {
    for (QAbstractButton* button : std::as_const(m_buttons))
        button->update();
}

// Entering is ignored during a drag, when the moving tab passes over others. Leaving counts only
// for the button that is marked now, so a late leave from one tab cannot clear the hover just set
// on its neighbour.
void HeaderTabStrip::setHovered(QAbstractButton* button, bool inside) {
    QAbstractButton* now = m_hovered;
    if (inside && !m_drag)
        now = button;
    else if (!inside && m_hovered == button)
        now = nullptr;
    if (now == m_hovered)
        return;
    m_hovered = now;
    paintBackgrounds();
}

// MARK: choosing

void HeaderTabStrip::tabClicked(QAbstractButton* button) {
    const qsizetype i = m_buttons.indexOf(button);
    if (i < 0 || m_mode == Tabs::selectedOnly)
        return;
    if (i < m_tabs.size())
        emit tabSelected(m_tabs.at(i).id);
}

void HeaderTabStrip::showTabMenu() {
    if (m_buttons.isEmpty())
        return;
    // The strip may be rebuilt while the menu is open, which deletes this button; the add handler
    // below then emits nothing.
    QPointer<QAbstractButton> pressed = m_buttons.first();
    QMenu menu;
    for (const HeaderTab& tab : std::as_const(m_tabs)) {
        QAction* item = menu.addAction(tab.title);
        // The id is captured by value because m_tabs can be replaced before the item is triggered.
        connect(item, &QAction::triggered, this, [this, id = tab.id] { emit tabSelected(id); });
        item->setCheckable(true);
        item->setChecked(m_selected && tab.id == *m_selected);
    }
    if (m_addTitles) {
        menu.addSeparator();
        connect(menu.addAction(m_addTitles->menu), &QAction::triggered, this, [this, pressed] {
            if (pressed)
                emit addRequested(pressed);
        });
    }
    Headless::popUpUnlessHeadless(menu, pressed->mapToGlobal(QPoint(0, pressed->height() + 2)));
}

void HeaderTabStrip::contextMenuEvent(QContextMenuEvent* event) {
    if (m_mode == Tabs::full || m_mode == Tabs::symbols) {
        for (qsizetype i = 0; i < m_buttons.size(); ++i) {
            if (!m_buttons.at(i)->geometry().contains(event->pos()))
                continue;
            if (i < m_tabs.size() && m_delegate) {
                if (std::unique_ptr<QMenu> menu = m_delegate->tabMenu(m_tabs.at(i).id)) {
                    Headless::popUpUnlessHeadless(*menu, event->globalPos());
                    event->accept();
                    return;
                }
            }
            break;
        }
    }
    // An ignored context menu event goes on to the parent widget. That covers the selected-only
    // mode, the space beside the tabs and a tab for which the delegate returns no menu.
    event->ignore();
}

// MARK: dragging a tab

bool HeaderTabStrip::canDrag(QAbstractButton* button) const {
    // Needs at least two tabs from firstMovable on, or there would be nothing to trade places
    // with. With firstMovable 1 and three tabs, tabs 1 and 2 can be dragged and tab 0 stays; with
    // two tabs none can. While a dropped tab is still gliding, a new drag is refused, since both
    // would use m_drag.
    if (m_mode != Tabs::full || m_settling || !firstMovable)
        return false;
    const qsizetype i = m_buttons.indexOf(button);
    return i >= 0 && i >= *firstMovable && m_tabs.size() - *firstMovable >= 2;
}

void HeaderTabStrip::beginDrag(QAbstractButton* button) {
    const qsizetype i = m_buttons.indexOf(button);
    if (i < 0 || i >= m_tabs.size())
        return;
    m_hovered = nullptr;
    // Starts with the target equal to the index, which finishDrag() reads as no move.
    m_drag = TabDrag{i, double(button->x()), i};
    // Kept so that finishDrag() can tell whether the tab at the old index is still the one that
    // was picked up.
    m_dragID = m_tabs.at(i).id;
    // Lets the tab slide over its neighbours instead of under them.
    button->raise();
    paintBackgrounds();
}

void HeaderTabStrip::dragBy(QAbstractButton* button, double dx) {
    if (!m_drag || !firstMovable || m_buttons.indexOf(button) != m_drag->index)
        return;
    const double w = button->width();
    // Holds the middle of the tab between the left inset and the end of the tabs. With tabsEnd()
    // at 300 and a tab 80 wide, x stops at 260, where the middle is at 300.
    const double x =
        std::min(tabsEnd() - w / 2, std::max(TabStripGeometry::inset - w / 2, m_drag->startX + dx));
    button->move(qRound(x), button->y());
    // Measured from the start of the first slot, to match the slot widths handed over with it.
    const double middle = x - TabStripGeometry::inset + w / 2;
    const qsizetype target = TabOrder::target(slotWidths(), m_drag->index, middle, *firstMovable);
    // The neighbours move only when the target changes; otherwise each mouse move would restart
    // their animation.
    if (target == m_drag->target)
        return;
    m_drag->target = target;
    const QList<QRectF> placed = frames();
    // The previous shift has to stop first, or two animations would set the geometry of the same
    // buttons. The new ones have no start value, so they go on from wherever each button is now.
    if (m_shift)
        m_shift->stop();
    auto* group = new QParallelAnimationGroup(this);
    for (qsizetype i = 0; i < m_buttons.size() && i < placed.size(); ++i) {
        if (i == m_drag->index)
            continue;
        if (!motion()) {
            m_buttons.at(i)->setGeometry(pixelRect(placed.at(i)));
            continue;
        }
        auto* animation = new QPropertyAnimation(m_buttons.at(i), "geometry", group);
        animation->setDuration(150);
        animation->setEndValue(pixelRect(placed.at(i)));
    }
    m_shift = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void HeaderTabStrip::endDrag(QAbstractButton* button) {
    if (!m_drag || m_buttons.indexOf(button) != m_drag->index)
        return;
    const QList<QRectF> placed = frames();
    if (m_drag->index >= placed.size()) {
        finishDrag();
        return;
    }
    // Set before the glide starts, so that canDrag() refuses presses until finishDrag() clears it.
    // m_drag stays set as well, which keeps layoutButtons() away from the gliding button.
    m_settling = true;
    const QRect destination = pixelRect(placed.at(m_drag->index));
    if (!motion()) {
        button->setGeometry(destination);
        finishDrag();
        return;
    }
    auto* glide = new QPropertyAnimation(button, "geometry", this);
    glide->setDuration(150);
    glide->setEndValue(destination);
    connect(glide, &QAbstractAnimation::finished, this, &HeaderTabStrip::finishDrag);
    m_glide = glide;
    glide->start(QAbstractAnimation::DeleteWhenStopped);
}

void HeaderTabStrip::finishDrag() {
    // The drag state is emptied before anything else, because a receiver of tabMoved may call
    // updateTabs() and so rebuild the strip from inside the signal. With m_drag empty,
    // layoutButtons() puts the buttons back in the order of m_tabs, and the moved order appears
    // once the new list arrives.
    const std::optional<TabDrag> drag = std::exchange(m_drag, std::nullopt);
    const QString id = std::exchange(m_dragID, QString());
    m_settling = false;
    layoutButtons();
    if (!drag || drag->target == drag->index)
        return;
    // Only the tabs the drag began with: the tab still at its index, the target among the tabs.
    const bool valid = drag->index >= 0 && drag->index < m_tabs.size() && m_tabs.at(drag->index).id == id &&
                       drag->target >= 0 && drag->target < m_tabs.size();
    if (valid)
        emit tabMoved(id, int(drag->target));
}

// MARK: drops and spring loading

void HeaderTabStrip::setDropIndex(std::optional<qsizetype> index) {
    if (index == m_dropIndex)
        return;
    m_dropIndex = index;
    paintBackgrounds();
}

void HeaderTabStrip::dragEnterEvent(QDragEnterEvent* event) {
    if (!DraggingInfo::carriesAny(event->mimeData(), m_dropTypes)) {
        event->ignore();
        return;
    }
    // The move event that always follows decides the operation at the position.
    event->acceptProposedAction();
}

void HeaderTabStrip::dragMoveEvent(QDragMoveEvent* event) {
    const DraggingInfo info = DraggingInfo::from(*event);
    // springOpened is emitted from a timer, when there is no drag event to read, so the latest one
    // is kept for it.
    m_lastDrag = info;
    const std::optional<TabHit> hit = tabAt(event->position());
    const Qt::DropAction operation =
        hit && m_delegate ? m_delegate->tabDropOperation(info, hit->id) : Qt::IgnoreAction;
    if (operation != Qt::IgnoreAction) {
        // hit is set here: without one the operation above is IgnoreAction.
        setDropIndex(hit->index);
        event->setDropAction(operation);
        event->accept();
    } else {
        setDropIndex(std::nullopt);
        event->ignore();
    }

    // Runs whether or not the tab takes the drop, so holding a drag over a tab that refuses it can
    // still spring it open.
    const TabStripGeometry::SpringStep step = TabStripGeometry::springStep(
        springLoads, hit ? std::optional(hit->id) : std::nullopt, m_selected, m_springTab);
    m_springTab = step.springTab;
    if (step.restart)
        resetSpring();
}

// Starts the count afresh for the current spring tab, or leaves everything stopped when there is
// none. Ticks gathered over an earlier tab must not count towards this one.
void HeaderTabStrip::resetSpring() {
    m_springTimer.stop();
    m_springTicks = 0;
    m_blink = {};
    paintBackgrounds();
    if (!m_springTab)
        return;
    m_blink.highlightChanged(SpringBlink::Highlight::standard);
    Clock& clock = m_clock ? *m_clock : MainClock::shared();
    m_springTimer = clock.schedule(springStepSeconds, true, 0, [this] { springStep(); });
}

void HeaderTabStrip::springStep() {
    ++m_springTicks;
    // Ticks 1 to 3 change nothing. Tick 4 gives 1 and is emphasized, tick 5 gives 2 and is
    // standard, tick 6 is emphasized again, and so on until tick number springSteps opens the tab.
    if (m_springTicks < springSteps) {
        // A few quiet steps, then emphasized flashes on every other step.
        const int flashes = m_springTicks - 3;
        if (flashes > 0) {
            m_blink.highlightChanged(flashes % 2 == 1 ? SpringBlink::Highlight::emphasized
                                                      : SpringBlink::Highlight::standard);
            paintBackgrounds();
        }
        return;
    }
    m_springTimer.stop();
    m_blink.highlightChanged(SpringBlink::Highlight::none);
    paintBackgrounds();
    // Emitted last, with the timer stopped and the blink over, because the receiver may change the
    // tabs in response.
    if (m_springTab)
        emit springOpened(*m_springTab, m_lastDrag);
}

// Shared end of a leave and a drop. The highlight, the spring and the kept drag are cleared before
// the signal goes out, so a receiver finds the strip at rest and no timer can still open a tab.
void HeaderTabStrip::dragEnded(const DraggingInfo& info) {
    setDropIndex(std::nullopt);
    m_springTab.reset();
    m_springTimer.stop();
    m_springTicks = 0;
    m_blink = {};
    m_lastDrag = {};
    paintBackgrounds();
    emit draggingEnded(info);
}

void HeaderTabStrip::dragLeaveEvent(QDragLeaveEvent* event) {
    event->accept();
    // A leave event has no drag data, so listeners get an empty DraggingInfo.
    dragEnded(DraggingInfo{});
}

void HeaderTabStrip::dropEvent(QDropEvent* event) {
    const DraggingInfo info = DraggingInfo::from(*event);
    setDropIndex(std::nullopt);
    const std::optional<TabHit> hit = tabAt(event->position());
    const bool taken = hit && m_delegate && m_delegate->dropOnTab(info, hit->id);
    if (taken)
        event->acceptProposedAction();
    else
        event->ignore();
    // Qt sends no leave event after a drop, so the clearing has to be done here too, whether or
    // not the drop was taken.
    dragEnded(info);
}

} // namespace brindlet
