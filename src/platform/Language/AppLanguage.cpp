/*
 * Works out which language the application runs in and installs its translators. The names of the
 * catalogue files give the available languages, and `preferred` matches the stored choice or the
 * system's list against them. An installed language comes first, then the stored choice, then the
 * system's, then English. Codes are compared in a hyphenated form, and only file names use the
 * underscore.
 */
#include "platform/Language/AppLanguage.h"

#include "core/LanguageName.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>
#include <algorithm>

namespace brindlet {
namespace {

const QString sourceLanguage = QStringLiteral("en");

QString normalized(QString code) {
    return code.replace(u'_', u'-').trimmed();
}

QString languagePart(const QString& code) {
    return code.section(u'-', 0, 0).toLower();
}

// The reverse of what localizations() does with a file name: "pt-BR" becomes "brindlet_pt_BR".
QString qmName(const QString& code) {
    return QStringLiteral("brindlet_") + QString(code).replace(u'-', u'_');
}

} // namespace

AppLanguage::AppLanguage(QString preferencesFolder, QString translationsFolder)
    : m_file(std::move(preferencesFolder)), m_translations(std::move(translationsFolder)) {}

AppLanguage::~AppLanguage() = default;

QString AppLanguage::preferencesFolder(const QString& bundleIdentifier) {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(bundleIdentifier);
}

QStringList AppLanguage::localizations() const {
    // The source language is listed even without a catalogue, and the check below keeps an "en"
    // file from adding it twice.
    QStringList codes{sourceLanguage};
    const QStringList files =
        QDir(m_translations).entryList({QStringLiteral("brindlet_*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // Cuts off the 9 characters of "brindlet_" and the 3 of ".qm". "brindlet_pt_BR.qm" has 17,
        // so 5 are left: "pt_BR", normalized to "pt-BR".
        const QString code = normalized(file.mid(9, file.size() - 9 - 3));
        if (!code.isEmpty() && !codes.contains(code, Qt::CaseInsensitive))
            codes.append(code);
    }
    return codes;
}

std::optional<QString> AppLanguage::chosen() const {
    const auto stored = m_file.read();
    if (!stored)
        return std::nullopt;
    // A stored code that matches no available language gives nothing, and current() then falls
    // back to the system's.
    return preferred(localizations(), *stored);
}

// The code is stored as given, without a check against the available languages; chosen() does that
// when it reads. An empty code counts as none and removes the file.
bool AppLanguage::setChosen(const std::optional<QString>& code) {
    if (!code || code->isEmpty())
        return m_file.remove();
    return m_file.write({*code});
}

QStringList AppLanguage::byName() const {
    QStringList codes = localizations();
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(codes.begin(), codes.end(), [&](const QString& a, const QString& b) {
        return collator.compare(name(a), name(b)) < 0;
    });
    return codes;
}

QString AppLanguage::systemDefault() const {
    QStringList languages = systemLanguages();
    if (languages.isEmpty())
        languages = {sourceLanguage};
    return preferred(localizations(), languages).value_or(sourceLanguage);
}

QString AppLanguage::current() const {
    // After install() the running language is fixed, so a choice stored later does not change this
    // answer.
    if (m_installed)
        return *m_installed;
    return chosen().value_or(systemDefault());
}

std::unique_ptr<QTranslator> AppLanguage::translator(const QString& code) const {
    const auto match = preferred(localizations(), {code});
    // `preferred` also accepts relatives: asked for "de-AT" it may offer "de". This comparison
    // turns those down, so only the very language asked for gets a translator.
    if (!match || match->compare(code, Qt::CaseInsensitive) != 0)
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    // The source language's catalogue only adds singular forms, so English works without it.
    if (!translator->load(qmName(*match), m_translations) &&
        match->compare(sourceLanguage, Qt::CaseInsensitive) != 0)
        return nullptr;
    return translator;
}

void AppLanguage::install() {
    // On a second call this is the language installed before, so calling install() again does not
    // pick up a new choice.
    const QString code = current();
    for (auto& translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
    if (auto own = translator(code)) {
        // Qt's own texts (standard buttons, file dialogs) in the same language.
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            m_translators.push_back(std::move(qt));
        // Qt asks the translator installed last first. The application's own catalogue goes in
        // after Qt's, so its texts win where both have one.
        m_translators.push_back(std::move(own));
    }
    for (auto& translator : m_translators)
        QCoreApplication::installTranslator(translator.get());
    m_installed = code;
}

QString AppLanguage::name(const QString& code) {
    return LanguageName::native(normalized(code));
}

// Each wanted code goes through three passes before the next one gets a turn: the same code, its
// bare language, then any variant of that language. With "en", "de" and "pt-BR" available, "de-AT"
// followed by "en" gives "de" in the second pass, though "en" would match exactly. "pt-PT" gives
// "pt-BR" in the third.
std::optional<QString> AppLanguage::preferred(const QStringList& available, const QStringList& preferences) {
    for (const QString& wanted : preferences) {
        const QString code = normalized(wanted);
        if (code.isEmpty())
            continue;
        for (const QString& candidate : available) {
            if (candidate.compare(code, Qt::CaseInsensitive) == 0)
                return candidate;
        }
        for (const QString& candidate : available) {
            if (candidate.compare(languagePart(code), Qt::CaseInsensitive) == 0)
                return candidate;
        }
        for (const QString& candidate : available) {
            if (languagePart(candidate) == languagePart(code))
                return candidate;
        }
    }
    return std::nullopt;
}

QStringList AppLanguage::systemLanguages() {
    QStringList languages;
    for (const QString& language : QLocale::system().uiLanguages()) {
        // The "C" locale names no language, so it is left out; the list can therefore be empty,
        // which systemDefault() handles.
        if (language != u"C" && !language.isEmpty())
            languages.append(normalized(language));
    }
    return languages;
}

} // namespace brindlet
