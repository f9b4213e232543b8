/*
 * Keeps one on-or-off choice in a small JSON file and goes to the disk on each call, with nothing
 * cached. Reading answers on for whatever it cannot use and moves a damaged file aside, so its
 * content is kept while the name becomes free again. Writing builds the whole document anew,
 * without reading the old one.
 */
#include "app/Feedback/UpdatePreferencesFile.h"

#include "core/JSONValue.h"
#include "core/Log.h"
#include "core/Storage/RegularFile.h"
#include "core/Storage/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brindlet {
namespace {

constexpr qsizetype readLimit = 64 * 1024;

// A file set aside at 14:07:09.123 UTC gets a name ending in "-140709123"; the milliseconds tell
// apart two files damaged within one second.
void setAside(const QString& path) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    // QFile::rename never replaces an existing file.
    if (!QFile::rename(path, path + QStringLiteral(".damaged-") + stamp))
        qCWarning(Log::app(), "Damaged update preferences not set aside: %s", qUtf8Printable(path));
}

} // namespace

QString UpdatePreferencesFile::path() const {
    return QDir(m_folder).filePath(QString::fromLatin1(fileName));
}

bool UpdatePreferencesFile::automaticallyChecks() const {
    if (!QFileInfo::exists(path()))
        return true;
    const auto bytes = RegularFile::read(path(), readLimit);
    if (!bytes) {
        // An unreadable file may still be sound, so it stays in place; the other problems count as
        // damage.
        if (bytes.error().problem != RegularFile::Problem::Unreadable)
            setAside(path());
        return true;
    }
    const auto document = JSONValue::decode(*bytes);
    const auto formatName = document ? (*document)[QStringLiteral("format")] : std::nullopt;
    const auto flag = document ? (*document)[QStringLiteral("automaticallyChecks")] : std::nullopt;
    // A missing flag and one that holds no boolean are treated alike, so the dereference at the
    // end has a value.
    if (!formatName || formatName->stringValue() != QString::fromLatin1(format) || !flag ||
        !flag->boolValue()) {
        setAside(path());
        return true;
    }
    return *flag->boolValue();
}

bool UpdatePreferencesFile::setAutomaticallyChecks(bool on) const {
    if (!QDir().mkpath(m_folder))
        return false;
    const JSONValue document(JSONValue::Object{
        {QStringLiteral("automaticallyChecks"), JSONValue(on)},
        {QStringLiteral("format"), JSONValue(format)},
        {QStringLiteral("version"), JSONValue(version)},
    });
    const auto text = document.encoded(JSONValue::Layout::Pretty);
    if (!text)
        return false;
    if (const auto written = WholeFile::write(path(), *text); !written) {
        qCWarning(Log::app(), "Update preferences not saved: %s",
                  qUtf8Printable(WholeFile::description(written.error())));
        return false;
    }
    return true;
}

} // namespace brindlet
