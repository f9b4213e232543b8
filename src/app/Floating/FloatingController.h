#pragma once

#include "app/Columns/ColumnCardView.h"
#include "app/Floating/FloatingColumnWindow.h"
#include "core/Columns/ColumnID.h"
#include "core/Displays/DisplayInfo.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;

namespace brindlet {

class Clock;
class ColumnContent;
class ColumnsController;
class Displays;
class FloatingMemory;
class NoteView;
class SettingsStore;
class WindowManager;

// Keeps one window for every floating column that is on, in line with "floating.columns"; floats
// columns out of the panel and docks them back at their old place, records the frames the user
// gives the windows, and puts the windows back on screen when the screens change. Frames are in
// the application's screen coordinates (y upwards). Main thread only.
class FloatingController : public QObject {
    Q_OBJECT

public:
    struct Services {
        Services(SettingsStore& settings, Displays& displays, Clock& clock, ColumnsController& columns)
            : settings(settings), displays(displays), clock(clock), columns(columns) {}

        SettingsStore& settings;
        Displays& displays;
        Clock& clock;
        ColumnsController& columns;
        std::function<std::shared_ptr<ColumnContent>(const ColumnID&)> content;
        // Where the note about a refused float stands (the column's card); null: nowhere.
        std::function<QWidget*(const ColumnID&)> noteAnchor;
        std::function<bool(const QKeyEvent&, QWidget*)> menuKey;
        // How long a faded window takes to show fully again, in seconds; 0 shows it at once.
        double windowFadeInDuration = FloatingColumnWindow::showDuration;
        // Puts the windows on every desktop; without a compositor their cards get square corners.
        std::shared_ptr<WindowManager> windowManager;
    };

    // The drop of a column centred under the pointer: a window at most this high.
    static constexpr double dropHeightLimit = 600;
    // First float from the window button: this far right of and below the card.
    static constexpr double firstOffset = 24;

    explicit FloatingController(Services services, QObject* parent = nullptr);
    ~FloatingController() override;

    void sync();
    // False when nothing floated (the store refused it; the user is told).
    bool floatColumnFrom(const ColumnID& id, const QRectF& cardScreenRect);
    bool floatColumn(const ColumnID& id, const QRectF& frame);
    bool floatColumnAt(const ColumnID& id, const QPointF& point, const QSizeF& size);
    void dock(const ColumnID& id);
    void save(const ColumnID& id, const QRectF& frame);
    void screensChanged();
    void fadeChanged();

    const QHash<ColumnID, FloatingColumnWindow*>& windows() const { return m_windows; }
    QSizeF minimumSize(const ColumnID& id) const;

    // The note shown when a float was refused; nothing once it is closed.
    const std::optional<QString>& noteText() const { return m_noteText; }
    void closeNote();

signals:
    // A usage event, for the usage log.
    void usage(const QString& event, const QMap<QString, QString>& fields);
    // What the floating cards' headers hand on (see ColumnCardView; the window button docks).
    void cardCloseRequested(const ColumnID& column, QWidget* from);
    void cardWindowButtonClicked(ColumnCardView* card);
    void cardDragStarted(ColumnCardView* card, QMouseEvent* press);

private:
    bool store(const ColumnID& id, const QRectF& frame);
    QRectF availableArea(const DisplayInfo& display) const;
    void writeMemory(FloatingMemory memory);
    void refuse(const ColumnID& id);
    void open(const ColumnID& id, const QRectF& savedFrame, const std::optional<QRectF>& savedScreen);
    void closeWindow(const ColumnID& id);
    void record(const QString& event);

    Services m_services;
    QHash<ColumnID, FloatingColumnWindow*> m_windows;
    QPointer<NoteView> m_note;
    std::optional<QString> m_noteText;
};

} // namespace brindlet
