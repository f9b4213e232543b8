#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace brindlet {

// What the notes column's web app area lets a page do: which navigations stay in the area, which
// leave the panel, and how often a crashed page is loaded again.
namespace NotesWebRules {

// A page hands a link out only this soon after the user's click or key press.
constexpr double inputWindow = 1.5;
// Crashes within this many seconds count together; the third of them gives up.
constexpr double crashWindow = 60;
constexpr int reloadsPerWindow = 2;

enum class Navigation {
    allow,
    // The navigation is cancelled and nothing more happens.
    cancel,
    // Cancelled; the target opens outside the panel.
    openElsewhere,
    // Cancelled; the target opens outside the panel when the user agrees.
    confirm,
};

enum class NewWindow {
    // No window and nothing more.
    drop,
    // The target loads in the area's own page.
    loadHere,
    openElsewhere,
};

// The address the user typed for a web app of their own: trimmed of spaces and tabs, "https://"
// put before it when it names no scheme, http or https only (written in lower case).
std::optional<QUrl> customAddress(const QString& typed);

// A navigation of the page to `target`; `inMainFrame` also for a new window, `userActed` when
// the user gave the page input within inputWindow.
Navigation navigation(const QUrl& target, bool inMainFrame, bool userActed);

// A window the page asks for, from its page at `page`.
NewWindow newWindow(const QUrl& target, const std::optional<QUrl>& page, bool userActed);

// Notes a crash at `now` in `crashes` (which keeps only the recent ones); true when the page
// should load again, false when it crashed too often.
bool crashed(QList<double>& crashes, double now);

} // namespace NotesWebRules

} // namespace brindlet
