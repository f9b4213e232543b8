#pragma once

#include "app/Columns/Header/HeaderTabStrip.h"
#include "app/Columns/HeaderButton.h"
#include "core/Columns/HeaderCollapse.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QMouseEvent;
class QToolButton;

namespace brindlet {

class ColumnContent;
class HeaderButtonView;

// The header along the top of every column card: title or tab strip, the column's own buttons
// and the overflow, window and close buttons, collapsing what does not fit into the overflow
// menu. Reads everything from the column's content, which it holds weakly. Object name "header".
class ColumnHeaderView : public QWidget, private HeaderTabStrip::Delegate {
    Q_OBJECT

public:
    ColumnHeaderView(const QString& title, bool floating, QWidget* parent = nullptr);
    ~ColumnHeaderView() override;

    // Takes the column's current state; cheap when little changed.
    void updateFrom(const std::shared_ptr<ColumnContent>& content);

    // The whole-column menu: every button, the tabs, the window and close items. Caller owns it.
    std::unique_ptr<QMenu> fullMenu(QWidget* anchor);

    // Set by the owner: the context menu.
    std::function<std::unique_ptr<QMenu>()> extraMenu;

    bool isFloating() const { return m_floating; }
    std::optional<HeaderArrangement> arrangement() const { return m_arrangement; }
    HeaderTabStrip* tabStrip() const { return m_tabStrip; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QToolButton* closeButton() const { return m_closeButton; }
    QToolButton* overflowButton() const { return m_overflowButton; }
    QToolButton* windowButton() const { return m_windowButton; }
    const QList<HeaderButtonView*>& buttonViews() const { return m_buttonViews; }

    // The overflow menu for the current arrangement (empty before the first layout).
    std::unique_ptr<QMenu> overflowMenu(QWidget* anchor);
    void showOverflow();

signals:
    void windowButtonClicked();
    // With the view used: the close button or the menu's anchor.
    void closeRequested(QWidget* from);
    // A press on the background, which starts a column drag.
    void dragStarted(QMouseEvent* press);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What a header menu lists: what the header itself does not show.
    struct HeaderMenuOptions {
        qsizetype buttonsFrom = 0; // the first header button listed
        bool tabs = true;          // the content's tabs and its new-tab item
        bool window = true;        // the content's own items and the window item
        bool close = true;         // the close item
    };

    std::unique_ptr<QMenu> menu(const HeaderMenuOptions& options, QWidget* anchor);
    void setDropTypes(const QStringList& types);
    void layoutParts();
    double titleWidth() const;
    void wireStrip();
    // HeaderTabStrip::Delegate
    std::unique_ptr<QMenu> tabMenu(const QString& id) override;
    Qt::DropAction tabDropOperation(const DraggingInfo& info, const QString& id) override;
    bool dropOnTab(const DraggingInfo& info, const QString& id) override;
    QString windowItemTitle() const;

    QLabel* m_titleLabel = nullptr;
    HeaderTabStrip* m_tabStrip = nullptr;
    QToolButton* m_closeButton = nullptr;
    QToolButton* m_overflowButton = nullptr;
    QToolButton* m_windowButton = nullptr;
    bool m_floating = false;
    QList<HeaderButtonView*> m_buttonViews;
    QList<HeaderButton> m_buttons;
    std::optional<HeaderArrangement> m_arrangement;
    std::weak_ptr<ColumnContent> m_content;
    QStringList m_dropTypes;
    QString m_windowSymbol;
    bool m_dragInside = false;
};

} // namespace brindlet
