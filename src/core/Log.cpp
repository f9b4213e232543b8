/*
 * Provides the logging categories and turns errors into short text. Each category function builds
 * its category on first call, naming it with the configured bundle identifier, a dot and the
 * function's suffix, and returns that same object from then on. The error overloads put a symbolic
 * name or number first and, for std::error_code, the system's message after it.
 */
#include "core/Log.h"

#include "core/BuildInfo.h"

#include <cstring>

namespace brindlet {

namespace Log {

QString subsystem(const BuildConfig& config) {
    return config.bundleIdentifier.value_or(QString::fromLatin1(BuildInfo::releaseBundleIdentifier));
}

namespace {

// QLoggingCategory keeps the pointer to its name, so each name lives as long as the process.
const QByteArray& subsystemName() {
    // The configuration is read once, on the first use of a category; later changes to it would
    // not rename anything.
    static const QByteArray name = subsystem(BuildConfig::configured()).toUtf8();
    return name;
}

// Member order matters: members are initialized in declaration order, and the category is given a
// pointer into the name's buffer. The name must therefore come first and must not be modified
// afterwards.
struct Category {
    explicit Category(const char* suffix)
        : name(subsystemName() + '.' + suffix), category(name.constData()) {}
    QByteArray name;
    QLoggingCategory category;
};

} // namespace

// The function-local static gives each function its own object, initialized once even when several
// threads make the first call together. A new category needs just one more line below, with a
// suffix not used yet.
#define BRINDLET_LOG_CATEGORY(function, suffix)                                                              \
    const QLoggingCategory& function() {                                                                     \
        static const Category category(suffix);                                                              \
        return category.category;                                                                            \
    }

BRINDLET_LOG_CATEGORY(app, "app")
BRINDLET_LOG_CATEGORY(panel, "panel")
BRINDLET_LOG_CATEGORY(sensor, "sensor")
BRINDLET_LOG_CATEGORY(settings, "settings")
BRINDLET_LOG_CATEGORY(storage, "storage")
BRINDLET_LOG_CATEGORY(remote, "remote")
BRINDLET_LOG_CATEGORY(columns, "columns")
BRINDLET_LOG_CATEGORY(floating, "floating")
BRINDLET_LOG_CATEGORY(look, "look")
BRINDLET_LOG_CATEGORY(login, "login")
BRINDLET_LOG_CATEGORY(scripting, "scripting")
BRINDLET_LOG_CATEGORY(clipboard, "clipboard")
BRINDLET_LOG_CATEGORY(calendar, "calendar")
BRINDLET_LOG_CATEGORY(hotKeys, "hotkeys")
BRINDLET_LOG_CATEGORY(paste, "paste")
BRINDLET_LOG_CATEGORY(handOff, "handoff")
BRINDLET_LOG_CATEGORY(language, "language")
BRINDLET_LOG_CATEGORY(memory, "memory")
BRINDLET_LOG_CATEGORY(newUser, "newuser")

#undef BRINDLET_LOG_CATEGORY

} // namespace Log

QString logSummary(const QString& name, const QString& description) {
    return description.isEmpty() ? name : name + QStringLiteral(": ") + description;
}

// EACCES, for example, gives "EACCES: " followed by the system's message text.
QString logSummary(const std::error_code& error) {
    const std::error_category& category = error.category();
    const QString message = QString::fromStdString(error.message());
    // Outside these two categories the value isn't an errno, so it is shown with its category's
    // name, as in "iostream 1", instead of being looked up as one.
    if (category != std::generic_category() && category != std::system_category())
        return logSummary(QStringLiteral("%1 %2").arg(QString::fromUtf8(category.name())).arg(error.value()),
                          message);
    // glibc names the errno values ("EACCES"); an unknown value keeps its number.
    if (const char* name = strerrorname_np(error.value()))
        return logSummary(QString::fromLatin1(name), message);
    return logSummary(QStringLiteral("errno %1").arg(error.value()), message);
}

QString logSummary(QFileDevice::FileError error) {
    // There is deliberately no default label to hide a missing case: compilers can then warn when
    // an enumerator isn't handled here.
    switch (error) {
    case QFileDevice::NoError:
        return QStringLiteral("QFileDevice::NoError");
    case QFileDevice::ReadError:
        return QStringLiteral("QFileDevice::ReadError");
    case QFileDevice::WriteError:
        return QStringLiteral("QFileDevice::WriteError");
    case QFileDevice::FatalError:
        return QStringLiteral("QFileDevice::FatalError");
    case QFileDevice::ResourceError:
        return QStringLiteral("QFileDevice::ResourceError");
    case QFileDevice::OpenError:
        return QStringLiteral("QFileDevice::OpenError");
    case QFileDevice::AbortError:
        return QStringLiteral("QFileDevice::AbortError");
    case QFileDevice::TimeOutError:
        return QStringLiteral("QFileDevice::TimeOutError");
    case QFileDevice::UnspecifiedError:
        return QStringLiteral("QFileDevice::UnspecifiedError");
    case QFileDevice::RemoveError:
        return QStringLiteral("QFileDevice::RemoveError");
    case QFileDevice::RenameError:
        return QStringLiteral("QFileDevice::RenameError");
    case QFileDevice::PositionError:
        return QStringLiteral("QFileDevice::PositionError");
    case QFileDevice::ResizeError:
        return QStringLiteral("QFileDevice::ResizeError");
    case QFileDevice::PermissionsError:
        return QStringLiteral("QFileDevice::PermissionsError");
    case QFileDevice::CopyError:
        return QStringLiteral("QFileDevice::CopyError");
    }
    // Reached only for a value that matches no case above; the number is kept so the log still
    // tells such values apart.
    return QStringLiteral("QFileDevice::FileError %1").arg(int(error));
}

} // namespace brindlet
