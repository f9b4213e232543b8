#pragma once

#include "app/Columns/EvenOut.h"
#include "core/Columns/ColumnFit.h"
#include "core/Columns/ColumnID.h"
#include "core/Columns/LayoutHandle.h"
#include "core/Columns/LayoutPlacement.h"
#include "core/Columns/LayoutSizes.h"
#include "core/Columns/LayoutTree.h"

#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QTimer>
#include <functional>
#include <optional>

class QWidget;

namespace brindlet {

class ColumnCardView;
class ColumnsContainerView;
class NoteView;
class SettingsStore;

// Decides which tools are on, which stand in the panel and which wait for room, and the layout
// tree of the panel's columns; keeps "columns.visible", "layout.arrangements" and
// "floating.columns" in step with what the user does, and explains refusals with a small note.
// Main thread only.
class ColumnsController : public QObject {
    Q_OBJECT

public:
    // What the controller asks of the rest of the application; every one may be empty.
    struct Services {
        std::function<QString(const ColumnID&)> columnTitle;
        // Where a note about a tool stands: its sidebar icon (or the pages button); null: nowhere.
        std::function<QWidget*(const ColumnID&)> sidebarAnchor;
        std::function<ColumnCardView*(const ColumnID&)> floatingCard;
        // The pointer (Qt global) and whether a mouse button is down, polled while a drop
        // hovers to notice a drag that ended elsewhere; without them a drop's highlight stays
        // until dropEnded().
        std::function<QPointF()> pointer;
        std::function<bool()> buttonsDown;
    };

    ColumnsController(SettingsStore& settings, ColumnsContainerView* container, Services services,
                      QObject* parent = nullptr);
    ~ColumnsController() override;

    // Read from the settings each time.
    QList<ColumnID> all() const;
    QList<ColumnID> visible() const;
    QList<ColumnID> floating() const;
    QList<ColumnID> panelColumns() const;
    double minimumWidth() const;
    LayoutSizes sizes() const;

    const ColumnFit::Result& fit() const { return m_fit; }
    const LayoutTree& tree() const { return m_tree; }
    QSizeF available() const { return m_available; }
    // The container's size; refreshes when it changed.
    void setAvailable(const QSizeF& size);

    void refresh();
    void sidebarClicked(const ColumnID& id);
    void closeColumnClicked(const ColumnID& id, QWidget* from);
    void setVisible(const QList<ColumnID>& ids);
    void place(const ColumnID& id, const LayoutPlacement& placement);
    void put(const ColumnID& id, const LayoutTree& tree);
    LayoutTree arrangement(const QList<ColumnID>& columns) const;
    // Makes the tree current and saves it for its set of columns; false when the store refused it.
    bool store(const LayoutTree& tree);

    void moveHandle(const LayoutHandle& handle, double position, bool final);
    void evenOut(const std::optional<LayoutHandle>& handle, EvenOut scope, bool animated);

    void closeNote();
    const std::optional<QString>& noteText() const { return m_noteText; }
    const std::optional<ColumnID>& noteColumn() const { return m_noteColumn; }
    bool isNoteShown() const;

    void dropHover(const ColumnID& id, const std::optional<QString>& label, bool refused);
    void dropEnded();

signals:
    // A usage event, for the usage log.
    void usage(const QString& event, const QMap<QString, QString>& fields);
    // After every refresh, in this order: the on and waiting tools (the sidebar's icons), the
    // columns shown in the panel (the page manager), and the refresh itself (the floating windows).
    void columnsUpdated(const QSet<ColumnID>& visible, const QSet<ColumnID>& waiting);
    void columnsShown(const QList<ColumnID>& shown);
    void refreshed();
    // A layout handle's drag began (true) or ended (false): the panel's drag hold.
    void handleDraggingChanged(bool dragging);

private:
    enum class NoteEdge { right, below };
    void showNote(const QString& text, QWidget* near, const std::optional<ColumnID>& column, NoteEdge edge);
    void dropTick();
    void record(const QString& event, const QMap<QString, QString>& fields = {});
    QString title(const ColumnID& id) const;
    bool writeFloatingWithout(const std::function<bool(const ColumnID&)>& drop);

    SettingsStore& m_settings;
    QPointer<ColumnsContainerView> m_container;
    Services m_services;
    ColumnFit::Result m_fit;
    LayoutTree m_tree;
    QSizeF m_available{0, 0};
    QPointer<NoteView> m_note;
    std::optional<ColumnID> m_noteColumn;
    std::optional<QString> m_noteText;
    QPointer<ColumnCardView> m_dropCard;
    QTimer* m_dropTimer = nullptr;
};

} // namespace brindlet
