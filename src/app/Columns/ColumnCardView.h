#pragma once

#include "core/Columns/ColumnID.h"
#include "core/Settings/PanelStyle.h"

#include <QWidget>
#include <memory>

class QMenu;
class QMouseEvent;

namespace brindlet {

class ColumnContent;
class ColumnHeaderView;
class DropHighlightView;
class FillView;
class StripGripView;

// One column's card: its header along the top and the content's view below, on a filled,
// outlined background (rounded in the cards style). Object name "column.<id>".
class ColumnCardView : public QWidget {
    Q_OBJECT

public:
    ColumnCardView(ColumnID column, std::shared_ptr<ColumnContent> content, bool floating,
                   QWidget* parent = nullptr);
    // Gives the content's view back to the content, which owns it.
    ~ColumnCardView() override;

    const ColumnID& column() const { return m_column; }
    ColumnHeaderView* header() const { return m_header; }
    const std::shared_ptr<ColumnContent>& content() const { return m_content; }
    DropHighlightView* dropHighlight() const { return m_dropHighlight; }
    // A floating page column too low for its header shows a grip at its left edge instead.
    bool isCompact() const;
    StripGripView* grip() const { return m_grip; }
    bool isFloating() const { return m_floating; }
    // Whether the content's view is still inside this card.
    bool holdsContentView() const;

    PanelStyle style = PanelStyle::cards;
    // Square whatever the style: a window that cannot show clear corners.
    bool squareCorners = false;
    void applyStyle();
    bool showsTrailingDivider() const { return m_showsTrailingDivider; }
    void setShowsTrailingDivider(bool on);
    double cornerRadius() const { return m_cornerRadius; }

    // The header from the content, as the content asks for it.
    void updateHeader();
    // The header's context menu: the content's own items, then Float (or Dock in Panel).
    std::unique_ptr<QMenu> contextMenu();

    static int headerHeight();

signals:
    // What the card's header hands to the rest of the application: the close button or item
    // (with the view used), the window button or item (float, or dock when floating), and the
    // press that starts a column drag.
    void closeRequested(const ColumnID& column, QWidget* from);
    void windowButtonClicked(ColumnCardView* card);
    void dragStarted(ColumnCardView* card, QMouseEvent* press);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    void applyCornerRadius();
    void makeGrip();

    ColumnID m_column;
    std::shared_ptr<ColumnContent> m_content;
    bool m_floating;
    FillView* m_background;
    ColumnHeaderView* m_header;
    FillView* m_outline;
    FillView* m_divider;
    DropHighlightView* m_dropHighlight;
    StripGripView* m_grip = nullptr;
    bool m_showsTrailingDivider = false;
    double m_cornerRadius = -1;
};

} // namespace brindlet
