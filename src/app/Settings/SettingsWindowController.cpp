#include "app/Settings/SettingsWindowController.h"
#include "platform/Desktop/WindowManager.h"

#include "app/Environment/ServiceTrace.h"
#include "app/Settings/SettingsRootView.h"
#include "core/BuildInfo.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsNavigation.h"
#include "core/Settings/SettingsObservation.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Displays/Displays.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <utility>

namespace brindlet {

class SettingsWindowController::Observation {
public:
    SettingsObservation handle;
};

namespace {

// The tallest scroll area under the widget; nested ones are not searched.
QScrollArea* tallestScrollArea(QWidget* root) {
    QScrollArea* tallest = nullptr;
    const std::function<void(QWidget*)> visit = [&](QWidget* widget) {
        if (auto* area = qobject_cast<QScrollArea*>(widget)) {
            if (!tallest || area->height() > tallest->height())
                tallest = area;
            return;
        }
        for (QObject* child : widget->children()) {
            if (auto* childWidget = qobject_cast<QWidget*>(child))
                visit(childWidget);
        }
    };
    visit(root);
    return tallest;
}

} // namespace

SettingsWindowController::SettingsWindowController(Services services, QList<SettingsPane> panes)
    : m_services(services), m_navigation(std::make_unique<SettingsNavigation>(QStringLiteral("general"))),
      m_panes(std::move(panes)), m_window(std::make_unique<QWidget>()),
      m_observation(std::make_unique<Observation>()) {
    m_services.trace.note(QStringLiteral("settingsWindow.make"));
    m_window->setObjectName(QStringLiteral("settings"));
    //: The title of the settings window
    m_window->setWindowTitle(tr("Brindlet Settings"));
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_root = new SettingsRootView(*m_navigation, m_panes, versionLine(m_services.build), m_window.get());
    layout->addWidget(m_root);
    m_window->setMinimumSize(512, 420);
    m_window->resize(800, 660);
    m_window->installEventFilter(this);
    QPointer<SettingsWindowController> self(this);
    m_observation->handle = m_services.settings.observe(
        QList<AnySettingKey>{Setting::highContrast().erased(), Setting::textSize().erased()},
        [self](const QString&) {
            if (!self)
                return;
            self->keepScrollPlace();
            // The theme takes the new look first; the content is made anew after it.
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->m_root->rebuild();
            });
        });
    place();
}

SettingsWindowController::~SettingsWindowController() = default;

QString SettingsWindowController::versionLine(const BuildInfo& build) {
    //: Under the logo in Settings: the app's version number
    QString line = tr("Version %1").arg(build.version);
    if (build.majorVersion() < 1)
        //: Marks a beta version, after its number
        line += QStringLiteral(" · ") + tr("Beta");
    if (build.flavor == BuildFlavor::dev)
        line += QStringLiteral(" · Dev");
    else if (build.flavor == BuildFlavor::new_)
        line += QStringLiteral(" · New");
    return line;
}

void SettingsWindowController::place() {
    if (m_services.displays.isVirtual() && !m_services.displays.all().isEmpty()) {
        const QRectF frame = m_services.displays.coordinates().toQt(m_services.displays.all().first().frame);
        m_window->move(frame.topLeft().toPoint() + QPoint(40, 40));
        return;
    }
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame(QPoint(), m_window->size());
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
}

void SettingsWindowController::layoutIfNeeded() {
    m_window->ensurePolished();
    if (QLayout* layout = m_window->layout())
        layout->activate();
}

bool SettingsWindowController::select(const QString& pane) {
    m_services.trace.note(QStringLiteral("settingsWindow.select ") + pane);
    const bool known =
        std::any_of(m_panes.cbegin(), m_panes.cend(), [&](const auto& p) { return p.id == pane; });
    if (known)
        m_navigation->setSelected(pane);
    return known;
}

void SettingsWindowController::show(bool activate) {
    m_services.trace.note(QStringLiteral("settingsWindow.show"));
    if (!activate)
        m_window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    WindowManager* manager = m_services.windowManager;
    // Shown on another desktop or minimised, the window would stay out of the user's sight. The
    // desktop comes first: a window manager restores a minimised window only on the current one.
    // It is the one the user asked on: a busy moment may let them move on before it shows.
    const std::optional<quint32> desktop =
        manager ? manager->moveToCurrentDesktop(m_window->winId()) : std::nullopt;
    // Shown but unmapped by the window manager (minimised): only the window manager is asked to
    // bring it back. Qt's own requests wait for the window to be mapped and would then restore it
    // a second time, also after the user minimised it again.
    const QWindow* handle = m_window->windowHandle();
    const bool unmapped = m_window->isVisible() && handle && !handle->isExposed();
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    if (activate && manager && unmapped) {
        manager->present(m_window->winId(), desktop);
        bringQuestionAlong(desktop);
        return;
    }
    m_window->show();
    m_window->raise();
    if (!activate)
        return;
    if (manager)
        manager->present(m_window->winId(), desktop);
    m_window->activateWindow();
    bringQuestionAlong(desktop);
    // A window manager may refuse the first request while another window holds the keyboard.
    QPointer<QWidget> window(m_window.get());
    QTimer::singleShot(0, this, [window] {
        if (window && window->isVisible() && !window->isActiveWindow() && !QGuiApplication::modalWindow()) {
            window->raise();
            window->activateWindow();
        }
    });
}

// A question of ours that waits for an answer keeps every other window from taking a click: it
// comes along to the desktop of the window the user asked for, above it, with the keyboard.
void SettingsWindowController::bringQuestionAlong(std::optional<quint32> desktop) {
    QWindow* question = QGuiApplication::modalWindow();
    QWindow* own = m_window->windowHandle();
    if (!question || !own || question == own || !m_services.windowManager)
        return;
    m_services.windowManager->keepAbove(question->winId(), own->winId());
    m_services.windowManager->present(question->winId(), desktop);
    question->raise();
}

void SettingsWindowController::setRevealsTestVersions(bool reveals) {
    if (m_revealsTestVersions == reveals)
        return;
    m_revealsTestVersions = reveals;
    emit revealsTestVersionsChanged();
}

void SettingsWindowController::keepScrollPlace() {
    if (!m_window->isVisible())
        return;
    QScrollArea* area = tallestScrollArea(m_root);
    if (!area || !area->widget())
        return;
    m_navigation->scrollOffset = area->verticalScrollBar()->value();
    m_navigation->scrollContentHeight = area->widget()->height();
}

bool SettingsWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window.get() && event->type() == QEvent::Close) {
        emit closing();
        setRevealsTestVersions(false);
        if (!m_services.settings.value(Setting::welcomeShown()))
            m_services.settings.set(Setting::welcomeShown(), true);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brindlet
