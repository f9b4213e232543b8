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
#include <QWindow>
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
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Before the window is mapped: it comes up in the normal layer.
        if (event->type() == QEvent::Show && watched->isWindowType()) {
            auto* window = static_cast<QWindow*>(watched);
            if (window->isTopLevel() && window->flags().testFlag(Qt::WindowStaysOnTopHint)) {
                m_owner.lower(window);
                // Once it is mapped, the dialog goes back over it.
                QTimer::singleShot(0, this, [] {
                    if (QWindow* modal = QGuiApplication::modalWindow())
                        modal->raise();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    LoweredWindows& m_owner;
};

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
