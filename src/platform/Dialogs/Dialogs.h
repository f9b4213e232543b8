#pragma once

#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/DialogRecord.h"

#include <QCoreApplication>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class QWindow;

namespace brindlet {

struct LaunchOptions;

// The one way the application asks the user something modally or runs a file panel. On screen
// (QtDialogs) the application's stay-on-top windows are lowered while a dialog runs; in the test
// mode (ScriptedDialogs) nothing is shown: every dialog is recorded and answered from a script.
// Main thread only.
class Dialogs {
    Q_DECLARE_TR_FUNCTIONS(Dialogs)

public:
    static constexpr int cancelResponse = 0;
    static constexpr int okResponse = 1;
    static constexpr int firstButton = 1000;
    static constexpr int secondButton = 1001;
    static constexpr int thirdButton = 1002;

    virtual ~Dialogs() = default;

    virtual bool isHeadless() const = 0;
    // The response of the button chosen; the checkbox state goes back into the alert.
    virtual int run(Alert& alert) = 0;
    // The text entered when the first button was chosen, else nothing.
    virtual std::optional<QString> askText(const Alert& alert, const QString& initial) = 0;
    // The path chosen, or nothing when cancelled.
    virtual std::optional<QString> choose(const OpenPanel& panel) = 0;
    // Call `then` with the chosen path only when the user confirmed; as a window-modal sheet on
    // `window` when one is given.
    virtual void choose(const OpenPanel& panel, QWidget* window,
                        std::function<void(const QString&)> then) = 0;
    virtual void choose(const SavePanel& panel, QWidget* window,
                        std::function<void(const QString&)> then) = 0;

    // Adds a line to the record (and, in the test mode, to standard error as "dialog: <line>").
    void record(const QString& line);
    const QStringList& recorded() const { return m_record.lines(); }

    // Runs a modal call with the application's stay-on-top windows lowered, and gives them their
    // place back afterwards whatever happened, and the keyboard to the widget that had it.
    template <typename F> static auto underneath(F&& modal) {
        const KeyboardBack back;
        const LoweredWindows lowered;
        return std::forward<F>(modal)();
    }

    // Closes every modal dialog on screen as if cancelled (the process is ending without asking).
    static void dismissOpen();

    // Runs `work` on the main thread once the event loop comes round, and returns at once.
    static void fromRunLoop(std::function<void()> work);

    // How much of a name the text question selects at first: the part before its extension.
    static qsizetype selectionLength(const QString& initial);

    // The process's dialogs: the ones installed, else on-screen ones made on first use.
    static Dialogs& current();
    static void install(std::unique_ptr<Dialogs> dialogs);
    // Scripted dialogs answering the "--dialog-answers" list in the test mode, else on-screen ones.
    static std::unique_ptr<Dialogs> make(const LaunchOptions& options);

private:
    // The window manager hands the keyboard to a window of its own choice when a dialog closes
    // (openbox: to none): the window that had it asks for it again.
    class KeyboardBack {
    public:
        KeyboardBack();
        ~KeyboardBack();
        KeyboardBack(const KeyboardBack&) = delete;
        KeyboardBack& operator=(const KeyboardBack&) = delete;

    private:
        QPointer<QWidget> m_widget;
    };

    class LoweredWindows {
    public:
        LoweredWindows();
        ~LoweredWindows();
        LoweredWindows(const LoweredWindows&) = delete;
        LoweredWindows& operator=(const LoweredWindows&) = delete;

    private:
        class Watch;
        void lower(QWindow* window);
        bool holds(const QWindow* window) const;

        std::vector<QPointer<QWindow>> m_windows;
        // Lowers the stay-on-top windows that show while the dialog runs (the panel opening under
        // a notice made at its first showing) and raises the dialog over them, also when one of
        // them is raised later.
        std::unique_ptr<Watch> m_watch;
    };

    DialogRecord m_record;
};

} // namespace brindlet
