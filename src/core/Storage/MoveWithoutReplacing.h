#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace brindlet {

// The system calls behind a move that must not replace; each answers 0 or an errno. Tests replace
// them to reach the fallbacks of file systems that lack one.
struct MoveCalls {
    std::function<int(const QByteArray& from, const QByteArray& to)> renameNoReplace;
    std::function<int(const QByteArray& from, const QByteArray& to)> link;

    static const MoveCalls& system();
};

// Moves a file to a name that must not exist yet (POSIX rename would replace it silently). Answers
// the errno of a failure; EEXIST when the target is taken.
std::optional<int> moveWithoutReplacing(const QString& from, const QString& to);
std::optional<int> moveWithoutReplacing(const QString& from, const QString& to, const MoveCalls& calls);

} // namespace brindlet
