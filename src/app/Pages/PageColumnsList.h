#pragma once

#include "core/Pages/PageListDrag.h"
#include "core/Pages/PageListRow.h"
#include "core/Settings/SettingsObservation.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;

namespace brindlet {

class PageRow;
class PagesPaneModel;

// The web-page tools of the Pages pane, in their stored order: a single page is one row, a group a
// heading over its indented pages. A row's grip drags a page or a group to another place, takes a
// page out of its group, or with Ctrl puts it into the group it is over; the list shows where a
// drop would put it, and the page manager stores the new order when the drag ends. Every change
// goes through the page manager.
class PageColumnsList : public QWidget {
    Q_OBJECT

public:
    static constexpr int indent = 26;
    static constexpr double dragThreshold = 2;
    static constexpr int reorderMilliseconds = 180;
    static constexpr int dropMilliseconds = 140;

    explicit PageColumnsList(PagesPaneModel& model, QWidget* parent = nullptr);
    ~PageColumnsList() override;

    // The rows as shown: the stored columns, or a drag's proposal.
    QList<PageListRow> rows() const;
    QWidget* rowView(const QString& id) const { return m_views.value(id); }
    std::optional<PageListDrag> drag() const { return m_drag ? std::optional(m_drag->state) : std::nullopt; }

    // The drag steps, as the grips drive them; tests call them directly.
    bool begin(const QString& rowID);
    void update(double dy, bool ctrl);
    void end();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // While dragging the list has the pointer: the grip hides with its row.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Drag {
        PageListDrag state;
        QStringList rows;
        double startTop = 0;
        double height = 0;
        double dy = 0;
        bool ctrl = false;
    };

    void refresh();
    void layOut();
    QWidget* makeRow(const PageListRow& row);
    QWidget* headingRow(const PageColumn& column);
    QWidget* pageRow(const PageColumn& column, const PageEntry& page, bool inGroup);
    QWidget* grip(const QString& rowID, bool heading);
    static void drawGrip(QLabel* grip);
    void actionsMenu(QWidget* button, const PageColumn& column, const std::optional<PageEntry>& page,
                     bool inGroup);
    void showFloating();
    void repropose();
    int rowHeight(QWidget* view, int width) const;

    PagesPaneModel& m_model;
    // The stored columns as rows, read again at each change of them: layouts and paints ask for
    // the rows many times, and reading 64 columns out of the settings each time made showing the
    // pane slow.
    QList<PageListRow> m_stored;
    QHash<QString, QPointer<QWidget>> m_views;
    QHash<QString, PageRow*> m_pageRows;
    QHash<QString, double> m_heights;
    // The row ids in the order last laid out.
    QStringList m_laidOut;
    bool m_dropping = false;
    std::optional<Drag> m_drag;
    QPointer<QWidget> m_floating;
    // The grip pressed and where, until the pointer has moved far enough to start a drag.
    QString m_pressedRow;
    QPointF m_pressAt;
    SettingsObservation m_observation;
};

} // namespace brindlet
