#pragma once

#include "core/Pages/PageColumn.h"
#include "core/Pages/PageListRow.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace brindlet {

// One drag in the pages list: where the dragged page or group lands, and the list of page columns
// that would follow if the drag ended now.
class PageListDrag {
public:
    struct Item {
        enum class Kind { page, group };
        Kind kind = Kind::page;
        QString id;

        static Item page(QString id) { return {Kind::page, std::move(id)}; }
        static Item group(QString id) { return {Kind::group, std::move(id)}; }
        friend bool operator==(const Item&, const Item&) = default;
    };

    // The height counted for a row that has not been measured.
    static constexpr double unmeasured = 36.0;

    using Heights = std::function<std::optional<double>(const QString& rowID)>;

    // Nothing when the list does not hold the item.
    static std::optional<PageListDrag> start(const Item& item, const QList<PageColumn>& columns);

    // `top` is the dragged rows' top edge measured down from the list's first row.
    void move(double top, double draggedHeight, bool command, const Heights& height);

    // The columns without that page; a column left without pages leaves the list.
    static QList<PageColumn> removing(const QString& page, const QList<PageColumn>& columns);

    const Item& item() const { return m_item; }
    const QList<PageColumn>& columns() const { return m_columns; }
    qsizetype slot() const { return m_slot; }
    const std::optional<QString>& group() const { return m_group; }
    qsizetype tab() const { return m_tab; }
    const QList<PageColumn>& proposal() const { return m_proposal; }
    // The rows to show while dragging.
    QList<PageListRow> rows() const;

    friend bool operator==(const PageListDrag& a, const PageListDrag& b) {
        return a.m_item == b.m_item && a.m_columns == b.m_columns && a.m_slot == b.m_slot &&
               a.m_group == b.m_group && a.m_tab == b.m_tab && a.m_proposal == b.m_proposal &&
               a.m_moved == b.m_moved;
    }

private:
    PageListDrag() = default;

    double blockHeight(const PageColumn& column, const Heights& height) const;
    void placeAsColumn(const QList<PageColumn>& others, double top, double draggedHeight,
                       const Heights& height);
    void placeInGroup(const QString& group, qsizetype tab, double top, double draggedHeight,
                      const Heights& height);
    std::optional<PageListRow> rowUnderCentre(const QList<PageColumn>& others, double centre,
                                              double draggedHeight, const Heights& height) const;

    Item m_item;
    QList<PageColumn> m_columns;
    QSet<QString> m_keptGroups;
    qsizetype m_slot = 0;
    std::optional<QString> m_group;
    qsizetype m_tab = 0;
    QList<PageColumn> m_proposal;
    std::optional<std::pair<QString, qsizetype>> m_home;
    bool m_moved = false;
};

} // namespace brindlet
