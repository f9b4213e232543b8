#include "app/Settings/SettingsWindowController.h"

#include "app/Environment/ServiceTrace.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace brindlet {

SettingsWindowController::SettingsWindowController(SettingsStore& settings, ServiceTrace& trace,
                                                   const QString& credits)
    : m_settings(settings), m_trace(trace), m_window(std::make_unique<QWidget>()) {
    m_trace.note(QStringLiteral("settingsWindow.make"));
    m_window->setObjectName(QStringLiteral("settings.window"));
    m_window->setWindowTitle(tr("Brindlet Settings"));
    auto* layout = new QVBoxLayout(m_window.get());
    auto* name = new QLabel(QStringLiteral("Brindlet"), m_window.get());
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    auto* version = new QLabel(credits, m_window.get());
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    m_window->resize(640, 420);
    m_window->installEventFilter(this);
}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::layoutIfNeeded() {
    m_window->ensurePolished();
    if (QLayout* layout = m_window->layout())
        layout->activate();
}

bool SettingsWindowController::select(const QString& pane) {
    m_trace.note(QStringLiteral("settingsWindow.select ") + pane);
    return false;
}

void SettingsWindowController::show(bool activate) {
    m_trace.note(QStringLiteral("settingsWindow.show"));
    m_window->show();
    m_window->raise();
    if (activate)
        m_window->activateWindow();
}

bool SettingsWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window.get() && event->type() == QEvent::Close)
        m_settings.set(Setting::welcomeShown(), true);
    return QObject::eventFilter(watched, event);
}

} // namespace brindlet
