/*
 * Sets up the columns controller and the floating controller for tests, with settings of their
 * own, a clock moved by hand, a list of pretend screens and an in-memory window manager. The
 * controllers meet through callbacks: the columns controller asks for the card of a floating
 * window, and its refreshed signal makes the floating controller sync its windows. Tests change
 * the settings or call a controller, then read back windows, entries and usage events. The order
 * in which the members are built and torn down matters, because the later ones work on the earlier
 * ones.
 */
#pragma once

#include "app/PlaceholderContents.h"

#include "app/Columns/ColumnCardView.h"
#include "app/Columns/ColumnInfo.h"
#include "app/Columns/ColumnsContainerView.h"
#include "app/Columns/ColumnsController.h"
#include "app/Columns/PlaceholderContent.h"
#include "app/Columns/PlaceholderView.h"
#include "app/Floating/FloatingColumnWindow.h"
#include "app/Floating/FloatingController.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Desktop/InMemoryWindowManager.h"
#include "platform/Displays/Displays.h"

#include <QHash>
#include <QWidget>
#include <memory>

namespace brindlet::test {

// Screens a test plugs in and out. Qt's coordinates put the application's y = 0 at Qt's y = 900.
class FakeDisplays final : public Displays {
public:
    // Changing this list notifies nobody. A test with open windows calls screensChanged on the
    // floating controller afterwards.
    QList<DisplayInfo> screens;
    bool virtualScreens = false;
    // A panel along the bottom of every screen, kept out of the areas for windows.
    double bottomPanel = 0;

    void add(const QRectF& frame) {
        DisplayInfo display;
        // The id is the place in the list counted from 1, so a screen taken off the end and added
        // again gets its old id back.
        display.id = quint32(screens.size() + 1);
        display.frame = frame;
        screens.append(display);
    }

    QList<DisplayInfo> all() const override { return screens; }
    std::optional<DisplayInfo> displayContaining(const QPointF& point) const override {
        for (const DisplayInfo& display : screens)
            if (display.contains(point))
                return display;
        return std::nullopt;
    }
    QList<QRectF> windowAreas() const override {
        QList<QRectF> areas;
        // The y axis points up here, so QRectF's top is the lower edge on the screen. A panel of
        // 40 turns an area of 0, 0, 1440, 900 into 0, 40, 1440, 860.
        for (const DisplayInfo& display : screens)
            areas.append(display.windowArea().adjusted(0, bottomPanel, 0, 0));
        return areas;
    }
    // The pointer counts as being on the first screen; with no screens this gives a default
    // DisplayInfo.
    DisplayInfo displayUnderPointer() const override { return screens.value(0); }
    // Fixed at 1440 by 900 whatever the list holds, so unplugging a screen does not shift the
    // coordinates.
    ScreenCoordinates coordinates() const override { return ScreenCoordinates(QRectF(0, 0, 1440, 900)); }
    bool isVirtual() const override { return virtualScreens; }
};

// The offscreen platform warns at every change of a window's opacity.
class QuietOpacity {
public:
    // The handler is a plain function without an object, so the previous one is kept in a static.
    // Only one instance may live at a time: a second would store handle itself as its predecessor.
    QuietOpacity() { s_previous = qInstallMessageHandler(&QuietOpacity::handle); }
    ~QuietOpacity() { qInstallMessageHandler(s_previous); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.startsWith(QLatin1String("This plugin does not support")))
            return;
        // Other messages go on to the handler found at construction, in a test run QTest's own, so
        // ignoreMessage still sees them.
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

// A panel of placeholder columns with its columns controller and the floating controller.
struct FloatingFixture {
    // Members are destroyed in reverse order, so being first keeps the filter in place until the
    // widgets below are gone. The settings, clock and displays likewise stand before the
    // controllers that are given them.
    QuietOpacity quiet;
    SettingsStore settings{SettingsDocument(), nullptr};
    ManualClock clock;
    FakeDisplays displays;
    std::shared_ptr<InMemoryWindowManager> windowManager = std::make_shared<InMemoryWindowManager>();
    test::PlaceholderContents contents;
    QStringList usage;
    std::unique_ptr<QWidget> panel = std::make_unique<QWidget>();
    ColumnsContainerView* container = nullptr;
    std::unique_ptr<ColumnsController> columns;
    std::unique_ptr<FloatingController> floating;

    FloatingFixture() {
        displays.add(QRectF(0, 0, 1440, 900));
        ColumnsContainerView::Services views;
        views.content = [this](const ColumnID& id) { return contents(id); };
        views.allColumns = [] { return ColumnID::builtIn; };
        views.layoutMode = [] { return LayoutMode::free; };
        container = new ColumnsContainerView(std::move(views), panel.get());

        ColumnsController::Services hooks;
        hooks.floatingCard = [this](const ColumnID& id) -> ColumnCardView* {
            // The columns controller is built before the floating one and outlives it, so this can
            // be asked while there is none. The refreshed handler below checks for the same
            // reason.
            FloatingColumnWindow* window = floating ? floating->windows().value(id) : nullptr;
            return window ? window->card() : nullptr;
        };
        columns = std::make_unique<ColumnsController>(settings, container, std::move(hooks));
        QObject::connect(columns.get(), &ColumnsController::usage,
                         [this](const QString& event) { usage.append(event); });
        QObject::connect(columns.get(), &ColumnsController::refreshed, [this] {
            if (floating)
                floating->sync();
        });

        // Takes the finished columns controller, so it cannot be built earlier.
        FloatingController::Services services(settings, displays, clock, *columns);
        services.content = [this](const ColumnID& id) { return contents(id); };
        services.windowManager = windowManager;
        floating = std::make_unique<FloatingController>(std::move(services));
        QObject::connect(floating.get(), &FloatingController::usage,
                         [this](const QString& event) { usage.append(event); });
        // The window button docks, in the panel and in a floating window alike.
        const auto dock = [this](ColumnCardView* card) { floating->dock(card->column()); };
        QObject::connect(container, &ColumnsContainerView::cardWindowButtonClicked, dock);
        QObject::connect(floating.get(), &FloatingController::cardWindowButtonClicked, dock);

        panel->resize(900, 500);
        container->setGeometry(0, 0, 900, 500);
        columns->setAvailable(QSizeF(900, 500));
    }

    ~FloatingFixture() {
        // Users go before what they use: the floating controller was given the columns controller,
        // which was given the container owned by the panel.
        floating.reset();
        columns.reset();
        panel.reset(); // cards hand the views back before the contents go
    }

    QList<FloatingColumn> entries() const { return settings.value(Setting::floatingColumns()); }
    FloatingMemory memory() const { return settings.value(Setting::floatingMemory()); }
    // Null when the column has no floating window.
    FloatingColumnWindow* window(const ColumnID& id) const { return floating->windows().value(id); }

    // Floats the column by a saved entry, as another copy of the settings would.
    void floatEntry(const ColumnID& id, const QRectF& frame, const std::optional<QRectF>& screen) {
        // Only the entry is written here. The window appears because refresh leads, through the
        // refreshed signal, to the floating controller's sync.
        QList<FloatingColumn> list = entries();
        list.append(FloatingColumn{id, frame, screen});
        settings.set(Setting::floatingColumns(), list);
        columns->refresh();
    }
};

} // namespace brindlet::test
