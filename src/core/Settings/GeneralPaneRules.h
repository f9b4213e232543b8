#pragma once

#include "core/BuildInfo.h"
#include "core/Files/FolderReference.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace brindlet {

// What the General settings pane shows, decided apart from any widget.
namespace GeneralPaneRules {

// The values the pane's sections depend on.
struct State {
    bool welcomeShown = true;
    bool settingsProblem = false;
    bool saveProblem = false;
    bool scrollDown = true;
    bool scrollUp = true;
    bool updatesByFramework = false;
    bool revealsTestVersions = false;
    bool advancedOpen = false;
};

// The pane's sections in order, by name: "welcome", "settingsProblem", "saveProblem", "opening",
// "startup", "appearance", "panel", "updates", "language", "advanced" and, while it is open,
// "closing", "scrollDirection", "lookAppearance", "lookPanel", "menuBar", "testVersions",
// "settingsFile", "reset"; then "version".
QStringList sections(const State& state);

// The opening section's rows: "scrollDown", "shortcut", "keys" (while the shortcut's switch is on
// or it has a problem to show), "dragToMenuBar".
QStringList openingRows(bool shortcutSwitchOn, bool shortcutHasProblem);
// Only when none of the three ways opens the panel; a recording in progress counts as none.
bool showsOpeningFooter(bool scrollDown, bool shortcutHasKeys, bool dragToMenuBar);
// The closing section's rows: "scrollUp", "pointerLeaves", "delay" (while closing by pointer),
// "clickOutside", "appSwitch".
QStringList closingRows(bool pointerLeaves);

// The delays offered: the list as it is when it holds the current one, else with it, ascending.
QList<int> options(const QList<int>& list, int current);
// "0.25 s": milliseconds as seconds with up to two decimals in the locale.
QString seconds(int milliseconds, const QLocale& locale = QLocale());

// "Brindlet 0.9 (412) · Beta · Dev".
QString versionLine(const BuildInfo& build);
// "Commit abc · built 3 March 2026 at 10:00" for development-type builds; nothing otherwise.
std::optional<QString> buildLine(const BuildInfo& build, const QLocale& locale = QLocale());

// Whether a language restart is offered.
bool restartPending(bool canRestart, const QString& afterRestart, const QString& current);

// Whether a folder named in an imported file can be used here: an existing folder inside the
// home folder (both compared after resolving links). On Linux a bookmark is the path again.
bool isUsableFolder(const FolderReference& folder, const QString& home);

} // namespace GeneralPaneRules

} // namespace brindlet
