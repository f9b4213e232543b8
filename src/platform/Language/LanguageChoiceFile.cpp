/*
 * Keeps the chosen languages as a small JSON document and reads them back. A read goes through a
 * size limit, JSON decoding and a check of the format mark, and content that fails is renamed by
 * setAside(), so that the next read finds no file. A write has its whole text ready before
 * WholeFile puts it on disk. Nothing but the folder is kept between calls, so each call looks at
 * the disk again.
 */
#include "platform/Language/LanguageChoiceFile.h"

#include "core/JSONValue.h"
#include "core/Log.h"
#include "core/Storage/RegularFile.h"
#include "core/Storage/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace brindlet {
namespace {

constexpr qsizetype readLimit = 64 * 1024;

} // namespace

QString LanguageChoiceFile::path() const {
    return QDir(m_folder).filePath(QString::fromLatin1(fileName));
}

std::optional<QStringList> LanguageChoiceFile::read() const {
    // A missing file is an ordinary state, so it gives no log line and nothing is set aside.
    if (!QFileInfo::exists(path()))
        return std::nullopt;
    const auto bytes = RegularFile::read(path(), readLimit);
    if (!bytes) {
        // Being unreadable says nothing about the content, so such a file stays in place and a
        // later read can still succeed.
        if (bytes.error().problem == RegularFile::Problem::Unreadable)
            qCWarning(Log::language, "Language choice unreadable: %s", qUtf8Printable(bytes.error().reason));
        else
            setAside(QStringLiteral("not a small regular file"));
        return std::nullopt;
    }
    // The limit itself passes: 65536 bytes are decoded, 65537 are not.
    if (bytes->size() > readLimit) {
        setAside(QStringLiteral("too large"));
        return std::nullopt;
    }
    // Each step hands nullopt on, so broken JSON, a missing key and a "languages" that is no array
    // all end in the one test below.
    const auto document = JSONValue::decode(*bytes);
    const auto languages = document ? (*document)[QStringLiteral("languages")] : std::nullopt;
    const auto list = languages ? languages->arrayValue() : std::nullopt;
    const auto formatName = document ? (*document)[QStringLiteral("format")] : std::nullopt;
    if (!list || !formatName || formatName->stringValue() != QString::fromLatin1(format)) {
        setAside(QStringLiteral("not a language choice"));
        return std::nullopt;
    }
    QStringList codes;
    // An element that is empty or no string is skipped and the rest kept: ["de", 5, ""] reads as
    // ["de"]. An empty array gives an empty list, which is not the same as nullopt.
    for (const JSONValue& element : *list) {
        if (const auto code = element.stringValue(); code && !code->isEmpty())
            codes.append(*code);
    }
    return codes;
}

bool LanguageChoiceFile::write(const QStringList& languages) const {
    if (!QDir().mkpath(m_folder))
        return false;
    JSONValue::Array list;
    for (const QString& code : languages)
        list.append(code);
    const JSONValue document(JSONValue::Object{
        {QStringLiteral("format"), JSONValue(format)},
        {QStringLiteral("version"), JSONValue(version)},
        {QStringLiteral("languages"), JSONValue(std::move(list))},
    });
    // Encoded before the file is touched, so a failure here leaves the stored choice as it was.
    const auto text = document.encoded(JSONValue::Layout::Pretty);
    if (!text)
        return false;
    if (const auto written = WholeFile::write(path(), *text); !written) {
        qCWarning(Log::language, "Language choice not saved: %s",
                  qUtf8Printable(WholeFile::description(written.error())));
        return false;
    }
    return true;
}

bool LanguageChoiceFile::remove() const {
    QFile file(path());
    return !file.exists() || file.remove();
}

void LanguageChoiceFile::setAside(const QString& reason) const {
    // Milliseconds keep the names of files set aside shortly after each other apart.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    const QString target = path() + QStringLiteral(".damaged-") + stamp;
    // QFile::rename never replaces an existing file.
    if (QFile::rename(path(), target))
        qCWarning(Log::language, "Language choice set aside (%s): %s", qUtf8Printable(reason),
                  qUtf8Printable(target));
    else
        qCWarning(Log::language, "Language choice damaged (%s) and not set aside", qUtf8Printable(reason));
}

} // namespace brindlet
