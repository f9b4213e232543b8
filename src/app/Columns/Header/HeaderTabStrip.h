#pragma once

#include "app/Columns/ColumnContent.h"
#include "app/Columns/DraggingInfo.h"
#include "app/Look/MadeAnewAtTextSize.h"
#include "core/Columns/HeaderCollapse.h"
#include "core/Columns/HeaderTab.h"
#include "core/Columns/SpringBlink.h"
#include "core/Columns/TabStripGeometry.h"
#include "core/Look/AdaptiveColor.h"
#include "core/Timers/TimerHandle.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QAbstractAnimation;
class QMenu;
class QToolButton;

namespace brindlet {

class Clock;
class FillView;

// A column's tabs in its header: titled buttons, symbol buttons or one selected-tab button with a
// menu, with an optional add button. Tabs can be dragged to a new place, take drops and spring
// open while a drag rests on them. Holds no column state: the header feeds it, answers its
// questions as its delegate and hears what happened through its signals. Object name "header.tabs";
// tabs "tab.<id>", "tab.selected", "tab.add".
class HeaderTabStrip : public QWidget, public MadeAnewAtTextSize {
    Q_OBJECT

public:
    using Tabs = HeaderArrangement::Tabs;

    explicit HeaderTabStrip(QWidget* parent = nullptr);

    // The tabs are made again with titles at the new text size.
    void makeAnew() override;
    ~HeaderTabStrip() override;

    // What the strip asks of its header about a tab: its menu and the drops it takes.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        // The tab's context menu; none shows no menu.
        virtual std::unique_ptr<QMenu> tabMenu(const QString& id) = 0;
        // What letting go over the tab would do; IgnoreAction refuses.
        virtual Qt::DropAction tabDropOperation(const DraggingInfo& info, const QString& id) = 0;
        // Whether the tab took the drop.
        virtual bool dropOnTab(const DraggingInfo& info, const QString& id) = 0;
    };

    // Set once by the owner, which outlives the strip; without one, tabs show no menu and take no drop.
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }

    // Tabs before this index stay put; nullopt: none can be dragged.
    std::optional<int> firstMovable;
    bool springLoads = true;

    const std::optional<ColumnContent::NewTabTitles>& addTitles() const { return m_addTitles; }
    void setAddTitles(const std::optional<ColumnContent::NewTabTitles>& titles);
    const ColumnContent::TabNames& names() const { return m_names; }
    void setNames(const ColumnContent::TabNames& names);
    const QStringList& dropTypes() const { return m_dropTypes; }
    void setDropTypes(const QStringList& types);

    // Rebuilds only when the tabs or the selection changed.
    void updateTabs(const QList<HeaderTab>& tabs, const std::optional<QString>& selected);
    const QList<HeaderTab>& tabs() const { return m_tabs; }
    const std::optional<QString>& selected() const { return m_selected; }

    Tabs mode() const { return m_mode; }
    // Rebuilds when the form changed.
    void setMode(Tabs mode);
    // Remakes the buttons. A tab drag in progress ends without a move: its indexes belonged to
    // the old buttons.
    void rebuild();

    using QWidget::width;
    double width(Tabs form) const;
    double tabsEnd() const;
    QList<QRectF> frames() const;
    std::optional<TabHit> tabAt(const QPointF& point) const;

    const QList<QAbstractButton*>& buttons() const { return m_buttons; }
    QToolButton* addButton() const { return m_addButton; }
    const std::optional<TabDrag>& drag() const { return m_drag; }
    std::optional<qsizetype> dropIndex() const { return m_dropIndex; }
    const std::optional<QString>& springTab() const { return m_springTab; }
    const SpringBlink& blink() const { return m_blink; }
    bool isSettling() const { return m_settling; }
    QAbstractButton* hovered() const { return m_hovered; }

    // The clock of the spring-loading wait (the main clock by default).
    void setClock(Clock* clock) { m_clock = clock; }
    // Motion is instant when off; off in headless runs.
    void setAnimated(bool on) { m_animated = on; }

    // The wait before a tab springs open: a standard highlight, then emphasized flashes.
    static constexpr double springStepSeconds = 0.1;
    static constexpr int springSteps = 9;

    static AdaptiveColor chosenBackground();
    static AdaptiveColor chosenShadow();
    static AdaptiveColor otherTabText();
    static AdaptiveColor hoverBackground();
    static AdaptiveColor stripBackground();
    // The width of a tab's title in the full form.
    static double titleWidth(const QString& title);

    // For the tab buttons.
    bool canDrag(QAbstractButton* button) const;
    void beginDrag(QAbstractButton* button);
    void dragBy(QAbstractButton* button, double dx);
    void endDrag(QAbstractButton* button);
    void tabClicked(QAbstractButton* button);
    void setHovered(QAbstractButton* button, bool inside);
    std::optional<QColor> backgroundOf(const QAbstractButton* button) const;
    bool shadowsOf(const QAbstractButton* button) const;

signals:
    void tabSelected(const QString& id);
    // A tab dragged to a new index.
    void tabMoved(const QString& id, int index);
    // The add button or menu item, with the view it was used from.
    void addRequested(QWidget* from);
    // A drag rested on a tab until it sprang open.
    void springOpened(const QString& id, const DraggingInfo& info);
    // A drag over the strip left it or dropped.
    void draggingEnded(const DraggingInfo& info);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void layoutButtons();
    void paintBackgrounds();
    void showTabMenu();
    void finishDrag();
    void cancelDrag();
    QList<double> titleWidths() const;
    QList<double> slotWidths() const;
    qsizetype shownIndex() const;
    void setDropIndex(std::optional<qsizetype> index);
    void resetSpring();
    void springStep();
    void dragEnded(const DraggingInfo& info);
    bool motion() const;

    Delegate* m_delegate = nullptr;
    std::optional<ColumnContent::NewTabTitles> m_addTitles;
    ColumnContent::TabNames m_names = ColumnContent::TabNames::folders();
    QToolButton* m_addButton = nullptr;
    QStringList m_dropTypes;
    Tabs m_mode = Tabs::full;
    QList<HeaderTab> m_tabs;
    std::optional<QString> m_selected;
    QList<QAbstractButton*> m_buttons;
    std::optional<TabDrag> m_drag;
    QString m_dragID;
    std::optional<qsizetype> m_dropIndex;
    std::optional<QString> m_springTab;
    SpringBlink m_blink;
    FillView* m_background = nullptr;
    QPointer<QAbstractButton> m_hovered;
    bool m_settling = false;
    bool m_animated = true;
    QPointer<QAbstractAnimation> m_shift;
    QPointer<QAbstractAnimation> m_glide;
    Clock* m_clock = nullptr;
    TimerHandle m_springTimer;
    int m_springTicks = 0;
    DraggingInfo m_lastDrag;
};

} // namespace brindlet
