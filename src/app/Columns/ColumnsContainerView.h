#pragma once

#include "app/Columns/ColumnCardView.h"
#include "app/Columns/EvenOut.h"
#include "core/Columns/ColumnID.h"
#include "core/Columns/LayoutMode.h"
#include "core/Columns/LayoutPlacement.h"
#include "core/Columns/LayoutSizes.h"
#include "core/Columns/LayoutTree.h"
#include "core/Settings/PanelStyle.h"
#include "core/Timers/TimerHandle.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVariantAnimation;

namespace brindlet {

class Clock;
class ColumnContent;
class LayoutHandleView;
class PlaceholderCardView;

// Holds the panel's column cards and lays them out from the layout tree it is given: one card per
// column, one handle view per gap, and while a column is dragged a dashed card where it would
// land. Changes of the arrangement can slide every card to its new frame. It never decides which
// columns show and never stores settings. Object name "columns".
class ColumnsContainerView : public QWidget {
    Q_OBJECT

public:
    struct Services {
        // The content of a column; the application controller makes and keeps it.
        std::function<std::shared_ptr<ColumnContent>(const ColumnID&)> content;
        // Every column that exists (built-in and page columns).
        std::function<QList<ColumnID>()> allColumns;
        std::function<LayoutMode()> layoutMode;
        // Whether motion may run now (reduced motion off, not headless); no function: never.
        std::function<bool()> mayAnimate;
        // Ends a slide whose animation stalls; none: only the animation ends it.
        Clock* clock = nullptr;
    };

    static constexpr double slideDuration = 0.28; // seconds
    // How long after its time a slide is ended by force.
    static constexpr double slideGrace = 0.15; // seconds
    static constexpr LayoutSizes initialSizes{160, 120, 8};

    explicit ColumnsContainerView(Services services, QWidget* parent = nullptr);
    ~ColumnsContainerView() override;

    const QHash<ColumnID, ColumnCardView*>& cards() const { return m_cards; }
    const QList<ColumnID>& shown() const { return m_shown; }
    const LayoutTree& tree() const { return m_tree; }
    const LayoutSizes& sizes() const { return m_sizes; }
    QList<LayoutHandleView*> handleViews() const { return m_handleViews; }
    QWidget* placeholder() const;

    PanelStyle style() const { return m_style; }
    void setStyle(PanelStyle style);

    using QWidget::show;
    // Makes the cards match the tree's columns, then applies it.
    void show(const LayoutTree& tree, const LayoutSizes& sizes);
    // Lays out a tree with the same columns (new shares).
    void apply(const LayoutTree& tree);
    // A start that may never open the panel makes no column views: until buildHeld() or until the
    // container first shows, show() and apply() only keep the tree.
    void holdUntilNeeded() { m_holding = true; }
    void buildHeld();
    bool holding() const { return m_holding; }
    bool animatesNextChange = false;

    // Dragging a column.
    std::optional<LayoutPlacement> placement(const QPointF& point, const ColumnID& column) const;
    void showPreview(const ColumnID& column, const std::optional<LayoutPlacement>& placement);
    void setPreview(const LayoutTree& tree, const ColumnID& column);
    void land();
    std::optional<ColumnID> lifted;
    struct Preview {
        LayoutTree tree;
        ColumnID column;
    };
    const std::optional<Preview>& preview() const { return m_preview; }
    // In global coordinates; nothing without a window or when the column is not shown.
    std::optional<QRect> screenFrame(const ColumnID& column) const;

    bool isSliding() const { return m_slide.has_value(); }
    // Ends a running slide at once (every view at its target).
    void finishSlide();

signals:
    // For the columns controller: a handle moved (final at the mouse-up), a click evened out,
    // a handle drag began (true) or ended (false).
    void handleMoved(const LayoutHandle& handle, double position, bool final);
    void evenOutRequested(const std::optional<LayoutHandle>& handle, EvenOut scope, bool animated);
    void handleDraggingChanged(bool dragging);
    // What the cards' headers hand on (see ColumnCardView).
    void cardCloseRequested(const ColumnID& column, QWidget* from);
    void cardWindowButtonClicked(ColumnCardView* card);
    void cardDragStarted(ColumnCardView* card, QMouseEvent* press);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Targets {
        QHash<ColumnID, QRectF> cards;
        std::optional<QRectF> placeholder;
        QList<LayoutHandle> handles;
    };
    struct Slide {
        QHash<ColumnID, std::pair<QRect, QRect>> cards;
        std::optional<std::pair<QRect, QRect>> placeholder;
        QList<std::pair<QRect, QRect>> handles;
    };

    Targets targets() const;
    void layoutPass();
    void place(const Targets& targets);
    void startSlide(const Targets& targets);
    void slideStep(double progress);
    void askForSlide();
    bool maySlide() const;
    void ensureHandleViews(qsizetype count);
    void placeHandleView(LayoutHandleView* view, const LayoutHandle& handle);
    void park(const ColumnID& id, ColumnCardView* card);
    ColumnCardView* makeCard(const ColumnID& id, const std::shared_ptr<ColumnContent>& content);
    std::optional<LayoutPlacement> candidatePlacement(const QPointF& point, const ColumnID& column) const;
    static QRect grownHandleRect(const LayoutHandle& handle);

    Services m_services;
    bool m_holding = false;
    std::optional<LayoutTree> m_heldTree;
    QHash<ColumnID, ColumnCardView*> m_cards;
    QHash<ColumnID, ColumnCardView*> m_parked;
    QList<ColumnID> m_shown;
    LayoutTree m_tree;
    LayoutSizes m_sizes = initialSizes;
    QList<LayoutHandleView*> m_handleViews;
    PlaceholderCardView* m_placeholder;
    std::optional<Preview> m_preview;
    std::optional<LayoutPlacement> m_shownPlacement;
    PanelStyle m_style = PanelStyle::cards;
    std::optional<Slide> m_slide;
    QVariantAnimation* m_slideAnimation = nullptr;
    bool m_slideNextLayout = false;
    TimerHandle m_slideDeadline;
};

} // namespace brindlet
