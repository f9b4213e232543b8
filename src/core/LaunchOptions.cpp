/*
 * Turns the argument list into a LaunchOptions value in two stages. Parsing walks the arguments
 * once from left to right and records what was asked for, without looking at the build; a separate
 * step then returns a copy with the options this build doesn't honour put back to their defaults.
 * Callers therefore need the second step before acting on the result. Malformed numbers never stop
 * the walk: they are dropped or leave the option absent.
 */
#include "core/LaunchOptions.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace brindlet {
namespace {

std::optional<qint32> readProcessId(const QString& text, qint64 ownProcessId) {
    bool ok = false;
    const qint32 pid = text.toInt(&ok, 10);
    // 0, 1 and negative ids are not one other process: kill() would reach a group or init,
    // and waiting for ourselves would only time out.
    if (!ok || pid <= 1 || pid == ownProcessId)
        return std::nullopt;
    return pid;
}

// Pieces that aren't whole numbers are dropped without a placeholder, so later answers move
// forward: "1,,x,3" gives 1 and 3.
QList<int> readAnswers(const QString& text) {
    QList<int> answers;
    for (const QString& piece : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int answer = piece.toInt(&ok, 10);
        if (ok)
            answers.append(answer);
    }
    return answers;
}

std::optional<QString> shelfMethodOf(const QString& option) {
    if (option == u"--copy-to-shelf")
        return QStringLiteral("CopyToShelf");
    if (option == u"--move-to-shelf")
        return QStringLiteral("MoveToShelf");
    if (option == u"--make-alias-in-shelf")
        return QStringLiteral("MakeAliasInShelf");
    return std::nullopt;
}

} // namespace

LaunchOptions LaunchOptions::parse(const QStringList& arguments, qint64 ownProcessId) {
    LaunchOptions options;
    // Index 0 is the program path. The index is also advanced inside the body, by options that
    // take values.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        // Options with a value take the next argument, whatever it looks like.
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            // Moving the shared index keeps the loop from reading the value as an option of its
            // own. In "--screen --notch", "--notch" is taken as the size text, so the notch flag
            // stays off.
            return arguments[++i];
        };
        if (name == u"--test-mode") {
            options.testMode = true;
        } else if (name == u"--remote-control") {
            options.remoteControl = true;
        } else if (name == u"--reset-data") {
            options.resetData = true;
        } else if (name == u"--new-user") {
            options.newUser = true;
        } else if (name == u"--notch") {
            options.virtualScreenNotch = true;
        } else if (name == u"--sensor-lab") {
            options.sensorLab = true;
        } else if (name == u"--dialog-answers") {
            if (const auto text = value())
                options.dialogAnswers = readAnswers(*text);
        } else if (name == u"--screen") {
            if (const auto text = value())
                options.virtualScreenSize = parseSize(*text);
        } else if (name == u"--appearance") {
            if (const auto text = value())
                options.appearance = *text;
        } else if (name == u"--wait-for-pid") {
            const auto text = value();
            // The field is assigned even when the value is missing or rejected, so a later bad
            // "--wait-for-pid" clears an earlier good one.
            options.waitForPID = text ? readProcessId(*text, ownProcessId) : std::nullopt;
        } else if (const auto method = shelfMethodOf(name)) {
            // A file manager's Open With passes the files after the option.
            options.shelfMethod = *method;
            // This runs the outer loop's index to the end, so nothing after a shelf option is
            // parsed as an option and a file named "-x" is kept as a path. Relative paths are
            // resolved against the current directory.
            for (++i; i < arguments.size(); ++i)
                options.shelfPaths.append(QDir::cleanPath(QFileInfo(arguments[i]).absoluteFilePath()));
        } else if (name.startsWith(u'-')) {
            // Arguments without a leading dash that no option consumed are ignored and not
            // recorded.
            options.unknown.append(name);
        }
    }
    return options;
}

LaunchOptions LaunchOptions::allowedIn(const BuildInfo& build) const {
    LaunchOptions allowed = *this;
    if (build.flavor != BuildFlavor::test) {
        // Copying from a default-constructed object keeps the header's initializers as the one
        // place where defaults are defined.
        const LaunchOptions defaults;
        allowed.testMode = defaults.testMode;
        allowed.remoteControl = defaults.remoteControl;
        allowed.resetData = defaults.resetData;
        allowed.dialogAnswers = defaults.dialogAnswers;
        allowed.virtualScreenSize = defaults.virtualScreenSize;
        allowed.appearance = defaults.appearance;
        allowed.sensorLab = defaults.sensorLab;
    }
    // Both the flavour and the bundle identifier must match; either one differing turns the option
    // off.
    if (build.flavor != BuildFlavor::new_ ||
        build.bundleIdentifier != QLatin1String(BuildInfo::newBundleIdentifier))
        allowed.newUser = false;
    return allowed;
}

std::optional<QSizeF> LaunchOptions::parseSize(const QString& text) {
    QList<double> numbers;
    // Lowercasing first lets "1512X982" split like "1512x982", into 1512 and 982. Pieces that
    // aren't numbers are left out before the count is checked.
    for (const QString& piece : text.toLower().split(u'x', Qt::SkipEmptyParts)) {
        bool ok = false;
        const double number = piece.toDouble(&ok);
        if (ok)
            numbers.append(number);
    }
    if (numbers.size() != 2)
        return std::nullopt;
    const double width = numbers[0];
    const double height = numbers[1];
    if (!(width >= 320 && width <= 20000 && height >= 240 && height <= 20000))
        return std::nullopt;
    return QSizeF(width, height);
}

QDebug operator<<(QDebug debug, const LaunchOptions& options) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "LaunchOptions(";
    // Each flag that is on brings its own trailing comma; "answers" is printed unconditionally
    // afterwards, so no comma is left dangling.
    for (const auto& [on, name] :
         {std::pair{options.testMode, "testMode"}, std::pair{options.remoteControl, "remoteControl"},
          std::pair{options.resetData, "resetData"}, std::pair{options.newUser, "newUser"},
          std::pair{options.virtualScreenNotch, "virtualScreenNotch"},
          std::pair{options.sensorLab, "sensorLab"}})
        if (on)
            debug << name << ", ";
    debug << "answers " << options.dialogAnswers;
    if (options.virtualScreenSize)
        debug << ", virtual screen " << *options.virtualScreenSize;
    if (options.appearance)
        debug << ", appearance " << *options.appearance;
    if (options.waitForPID)
        debug << ", wait for " << *options.waitForPID;
    debug << ')';
    return debug;
}

} // namespace brindlet
