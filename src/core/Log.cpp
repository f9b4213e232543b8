#include "core/Log.h"

#include "core/BuildInfo.h"

namespace brindlet {

namespace Log {

QString subsystem(const BuildConfig& config) {
    return config.bundleIdentifier.value_or(QString::fromLatin1(BuildInfo::releaseBundleIdentifier));
}

namespace {

// QLoggingCategory keeps the pointer to its name, so each name lives as long as the process.
const QByteArray& subsystemName() {
    static const QByteArray name = subsystem(BuildConfig::configured()).toUtf8();
    return name;
}

struct Category {
    explicit Category(const char* suffix)
        : name(subsystemName() + '.' + suffix), category(name.constData()) {}
    QByteArray name;
    QLoggingCategory category;
};

} // namespace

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

#undef BRINDLET_LOG_CATEGORY

} // namespace Log

QString logSummary(const char* domain, long long code) {
    return QString::fromUtf8(domain) + QLatin1Char(' ') + QString::number(code);
}

QString logSummary(const std::error_code& error) {
    const std::error_category& category = error.category();
    const bool isErrno = category == std::generic_category() || category == std::system_category();
    return logSummary(isErrno ? "errno" : category.name(), error.value());
}

QString logSummary(QFileDevice::FileError error) {
    return logSummary("QFileDevice.FileError", static_cast<long long>(error));
}

} // namespace brindlet
