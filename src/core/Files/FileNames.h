#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <optional>

namespace brindlet {

// The names every file change takes: free names, copy names, cleaned received names and checks of
// names the user typed. Whether a name is taken is asked of the caller.
class FileNames {
    Q_DECLARE_TR_FUNCTIONS(FileNames)

public:
    static constexpr qsizetype maximumNameBytes = 255;      // UTF-8
    static constexpr qsizetype maximumExtensionLength = 12; // user-perceived characters

    enum class NameProblem { empty, reserved, slash, colon, startsWithDot, tooLong };

    struct Parts {
        QString base;
        std::optional<QString> ext; // without its dot
        friend bool operator==(const Parts&, const Parts&) = default;
    };

    using Taken = std::function<bool(const QString& name)>;

    static Parts split(const QString& name);
    // The name itself when free, else "base 2.ext", "base 3.ext", ...
    static QString unique(const QString& name, const Taken& exists);
    // The name of a duplicate in the item's own folder: "Report copy.txt", "Report copy 2.txt", ...
    static QString copyName(const QString& name, const Taken& exists);
    // A sender's name made usable, or the fallback.
    static QString received(const QString& offered, const QString& fallback);
    static std::optional<NameProblem> problem(const QString& name);
    static QString message(NameProblem problem);
};

} // namespace brindlet
