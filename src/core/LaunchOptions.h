#pragma once

#include "core/BuildInfo.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

class QDebug;

namespace brindlet {

// The command-line options of one start, with the defaults for options not given.
struct LaunchOptions {
    bool testMode = false;
    bool remoteControl = false;
    bool resetData = false;
    bool newUser = false;
    QList<int> dialogAnswers;
    std::optional<QSizeF> virtualScreenSize;
    bool virtualScreenNotch = false;
    std::optional<QString> appearance;
    bool sensorLab = false;
    std::optional<qint32> waitForPID;
    // Options no build knows, in the order given; the start goes on without them (launchers may
    // pass extra arguments).
    QStringList unknown;
    // --copy-to-shelf, --move-to-shelf or --make-alias-in-shelf: the scripting method that takes
    // the files, and the files (every argument after the option, made absolute).
    QString shelfMethod;
    QStringList shelfPaths;

    // `arguments` starts with the program path. Every recognised option is stored; allowedIn()
    // then drops what the build may not honour. `ownProcessId` is this process's id: a
    // "--wait-for-pid" naming it (or any id below 2) is treated as absent.
    static LaunchOptions parse(const QStringList& arguments, qint64 ownProcessId);

    // The options this build honours: the test options and "--reset-data" only in the test
    // flavour, "--new-user" only in the "new" flavour under its own bundle identifier.
    LaunchOptions allowedIn(const BuildInfo& build) const;

    // "1512x982" and the like; absent outside 320...20000 by 240...20000.
    static std::optional<QSizeF> parseSize(const QString& text);

    friend bool operator==(const LaunchOptions&, const LaunchOptions&) = default;
};

QDebug operator<<(QDebug debug, const LaunchOptions& options);

} // namespace brindlet
