#include "platform/Dialogs/Dialogs.h"

#include "core/LaunchOptions.h"
#include "core/MainThread.h"
#include "platform/Dialogs/QtDialogs.h"
#include "platform/Dialogs/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace brindlet {
namespace {

std::unique_ptr<Dialogs>& installed() {
    static std::unique_ptr<Dialogs> dialogs;
    return dialogs;
}

} // namespace

void Dialogs::record(const QString& line) {
    m_record.append(line);
    if (isHeadless()) {
        const QByteArray text = QByteArrayLiteral("dialog: ") + line.toUtf8() + '\n';
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        std::fflush(stderr);
    }
}

void Dialogs::dismissOpen() {
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
}

void Dialogs::fromRunLoop(std::function<void()> work) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [work = std::move(work)] {
            Q_ASSERT(isMainThread());
            work();
        },
        Qt::QueuedConnection);
}

qsizetype Dialogs::selectionLength(const QString& initial) {
    const qsizetype slash = initial.lastIndexOf(u'/');
    const qsizetype dot = initial.lastIndexOf(u'.');
    // A leading dot starts a hidden name, not an extension; a trailing dot has no extension.
    if (dot <= slash + 1 || dot == initial.size() - 1)
        return initial.size();
    return dot;
}

Dialogs& Dialogs::current() {
    Q_ASSERT(isMainThread());
    if (!installed())
        installed() = std::make_unique<QtDialogs>();
    return *installed();
}

void Dialogs::install(std::unique_ptr<Dialogs> dialogs) {
    Q_ASSERT(isMainThread());
    installed() = std::move(dialogs);
}

std::unique_ptr<Dialogs> Dialogs::make(const LaunchOptions& options) {
    if (options.testMode)
        return std::make_unique<ScriptedDialogs>(options.dialogAnswers);
    return std::make_unique<QtDialogs>();
}

// Stay-on-top windows (the panel, floating columns) would hide a modal dialog.
class Dialogs::LoweredWindows::Watch : public QObject {
public:
    explicit Watch(LoweredWindows& owner) : m_owner(owner) { qApp->installEventFilter(this); }

protected:
    // An application's filter sees the web engine's objects too, which are built without type
    // information, so a sanitizer cannot check their type on a member call.
    [[gnu::no_sanitize("vptr")]] bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWindowType())
            return QObject::eventFilter(watched, event);
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Show && window->isTopLevel() &&
            window->flags().testFlag(Qt::WindowStaysOnTopHint)) {
            // Before the window is mapped: it comes up in the normal layer.
            m_owner.lower(window);
            raiseModalSoon();
        } else if (event->type() == QEvent::Expose && m_owner.holds(window)) {
            // A lowered window that comes into view has been raised over the dialog (the panel
            // raises itself again when its native window is rebuilt): the dialog goes back over it.
            raiseModalSoon();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Once the window is mapped or raised, after whatever else it does in this turn.
    void raiseModalSoon() {
        if (m_raising)
            return;
        m_raising = true;
        QTimer::singleShot(0, this, [this] {
            m_raising = false;
            if (QWindow* modal = QGuiApplication::modalWindow())
                modal->raise();
        });
    }

    LoweredWindows& m_owner;
    bool m_raising = false;
};

Dialogs::KeyboardBack::KeyboardBack()
    : m_widget(qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::focusWidget()
                                                                         : nullptr) {}

Dialogs::KeyboardBack::~KeyboardBack() {
    if (!m_widget || !m_widget->isVisible())
        return;
    m_widget->window()->activateWindow();
    m_widget->setFocus(Qt::ActiveWindowFocusReason);
}

Dialogs::LoweredWindows::LoweredWindows() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->flags().testFlag(Qt::WindowStaysOnTopHint))
            lower(window);
    }
    for (const QPointer<QWindow>& window : m_windows)
        window->raise();
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        m_watch = std::make_unique<Watch>(*this);
}

bool Dialogs::LoweredWindows::holds(const QWindow* window) const {
    return std::any_of(m_windows.begin(), m_windows.end(),
                       [window](const QPointer<QWindow>& lowered) { return lowered == window; });
}

void Dialogs::LoweredWindows::lower(QWindow* window) {
    m_windows.emplace_back(window);
    window->setFlag(Qt::WindowStaysOnTopHint, false);
}

Dialogs::LoweredWindows::~LoweredWindows() {
    m_watch.reset();
    for (const QPointer<QWindow>& window : m_windows) {
        if (window)
            window->setFlag(Qt::WindowStaysOnTopHint, true);
    }
}

} // namespace brindlet
