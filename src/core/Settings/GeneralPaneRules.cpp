/*
 * Works out the General settings pane's content from plain values: ordered names of sections and
 * rows, the delays on offer, the version texts and whether a folder can be used. No state is kept
 * between calls. Results can still vary with the surroundings, since text() asks the installed
 * translators, buildLine() uses the local time zone and isUsableFolder() reads the file system.
 */
#include "core/Settings/GeneralPaneRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace brindlet::GeneralPaneRules {

namespace {

// The context must match the one in the QT_TRANSLATE_NOOP marks below; otherwise the lookup misses
// and the source text is shown.
QString text(const char* source, const char* comment = nullptr) {
    return QCoreApplication::translate("GeneralPane", source, comment);
}

} // namespace

QStringList sections(const State& state) {
    QStringList names;
    if (!state.welcomeShown)
        names << QStringLiteral("welcome");
    if (state.settingsProblem)
        names << QStringLiteral("settingsProblem");
    if (state.saveProblem)
        names << QStringLiteral("saveProblem");
    names << QStringLiteral("opening") << QStringLiteral("startup") << QStringLiteral("appearance")
          << QStringLiteral("panel") << QStringLiteral("updates") << QStringLiteral("language")
          << QStringLiteral("advanced");
    if (state.advancedOpen) {
        names << QStringLiteral("closing");
        // The direction matters as long as either scroll gesture is on.
        if (state.scrollDown || state.scrollUp)
            names << QStringLiteral("scrollDirection");
        names << QStringLiteral("lookAppearance") << QStringLiteral("lookPanel") << QStringLiteral("menuBar");
        if (state.updatesByFramework && state.revealsTestVersions)
            names << QStringLiteral("testVersions");
        names << QStringLiteral("settingsFile") << QStringLiteral("reset");
    }
    // Added outside the block above, so it stays last whether the advanced part is open or closed.
    names << QStringLiteral("version");
    return names;
}

QStringList openingRows(bool shortcutSwitchOn, bool shortcutHasProblem) {
    QStringList rows{QStringLiteral("scrollDown"), QStringLiteral("shortcut")};
    if (shortcutSwitchOn || shortcutHasProblem)
        rows << QStringLiteral("keys");
    rows << QStringLiteral("dragToMenuBar");
    return rows;
}

bool showsOpeningFooter(bool scrollDown, bool shortcutHasKeys, bool dragToMenuBar) {
    return !scrollDown && !shortcutHasKeys && !dragToMenuBar;
}

QStringList closingRows(bool pointerLeaves) {
    QStringList rows{QStringLiteral("scrollUp"), QStringLiteral("pointerLeaves")};
    if (pointerLeaves)
        rows << QStringLiteral("delay");
    rows << QStringLiteral("clickOutside") << QStringLiteral("appSwitch");
    return rows;
}

// With 100, 250, 500 and a current 300 the result is 100, 250, 300, 500. With a current 250 the
// list comes back untouched, even if it is not sorted.
QList<int> options(const QList<int>& list, int current) {
    if (list.contains(current))
        return list;
    QList<int> result = list;
    result.append(current);
    std::sort(result.begin(), result.end());
    return result;
}

QString seconds(int milliseconds, const QLocale& locale) {
    // Two fixed decimals first, trimmed below: 250 gives "0.25", 500 goes from "0.50" to "0.5",
    // and 1000 from "1.00" to "1" in a locale with a point.
    QString number = locale.toString(double(milliseconds) / 1000.0, 'f', 2);
    // At most two decimals, and none that end in zero.
    const QString point = locale.decimalPoint();
    if (number.contains(point)) {
        // The decimal point stops this loop, so zeros of the whole part survive: "10.00" becomes
        // "10." and then "10".
        while (number.endsWith(locale.zeroDigit()))
            number.chop(1);
        if (number.endsWith(point))
            number.chop(point.size());
    }
    //: A number of seconds, as in 0.25 s
    return text(QT_TRANSLATE_NOOP("GeneralPane", "%1 s")).arg(number);
}

QString versionLine(const BuildInfo& build) {
    // Both values go into one arg() call, so a "%2" inside the version text would not be replaced
    // in turn.
    QString line = QStringLiteral("Brindlet %1 (%2)").arg(build.version, build.build);
    if (build.majorVersion() < 1)
        //: Marks a beta version, after its number
        line += QStringLiteral(" · ") + text(QT_TRANSLATE_NOOP("GeneralPane", "Beta"));
    // Independent of the beta mark: a dev build below version 1 carries both.
    if (build.flavor == BuildFlavor::dev)
        line += QStringLiteral(" · Dev");
    else if (build.flavor == BuildFlavor::new_)
        line += QStringLiteral(" · New");
    return line;
}

std::optional<QString> buildLine(const BuildInfo& build, const QLocale& locale) {
    // The dev and new flavors count at any version. Other builds count only on the direct channel
    // below version 1, so a direct 0.9 qualifies and a direct 1.0 does not.
    const bool development = build.flavor == BuildFlavor::dev || build.flavor == BuildFlavor::new_ ||
                             (build.channel == DistributionChannel::direct && build.majorVersion() < 1);
    if (!development)
        return std::nullopt;
    QStringList parts;
    if (build.commit)
        parts << text(QT_TRANSLATE_NOOP("GeneralPane", "Commit %1")).arg(*build.commit);
    // Date and time are both taken after the change to local time, so they agree when the build
    // was made near midnight.
    if (build.builtAt)
        parts << text(QT_TRANSLATE_NOOP("GeneralPane", "built %1"))
                     .arg(locale.toString(build.builtAt->toLocalTime().date(), QLocale::LongFormat) +
                          QLatin1Char(' ') +
                          locale.toString(build.builtAt->toLocalTime().time(), QLocale::ShortFormat));
    // With neither a commit nor a build time there is no line at all, rather than an empty one.
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

// Choosing the running language again makes the two equal and withdraws the offer.
bool restartPending(bool canRestart, const QString& afterRestart, const QString& current) {
    return canRestart && afterRestart != current;
}

bool isUsableFolder(const FolderReference& folder, const QString& home) {
    // The bookmark is read only when the path is empty.
    const QString path = folder.path.isEmpty() ? QString::fromUtf8(folder.bookmark) : folder.path;
    // A relative path would be resolved against the process's working directory, so it is refused.
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QFileInfo info(path);
    // Empty when the path does not exist, which makes the check below cover missing folders and a
    // missing home.
    const QString canonical = info.canonicalFilePath();
    const QString canonicalHome = QFileInfo(home).canonicalFilePath();
    if (canonical.isEmpty() || canonicalHome.isEmpty() || !info.isDir())
        return false;
    // The added slash keeps "/home/ab" from passing as inside "/home/a", and it also refuses the
    // home folder itself. Since links are resolved, a link in the home folder that leads outside
    // is refused too.
    return canonical.startsWith(canonicalHome + QLatin1Char('/'));
}

} // namespace brindlet::GeneralPaneRules
