#pragma once

#include "platform/Language/LanguageChoiceFile.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QTranslator;

namespace brindlet {

// The language of the application: the user's choice for this application alone (in its own
// preference file), the languages it is translated into, and the translators of the one in effect.
// A language is a code such as en, de or pt-BR; "en" is the language of the source texts.
class AppLanguage {
public:
    // `preferencesFolder` holds the choice; `translationsFolder` the "brindlet_<code>.qm" files.
    AppLanguage(QString preferencesFolder, QString translationsFolder = QStringLiteral(":/translations"));
    ~AppLanguage();

    // The folder of the application's own preferences for a bundle identifier, under
    // $XDG_CONFIG_HOME: outside the data folder, like the user defaults it stands for.
    static QString preferencesFolder(const QString& bundleIdentifier);

    // The chosen language, when one is stored and the application has it.
    std::optional<QString> chosen() const;
    // A code stores the choice; nothing forgets it, so the system's language applies. Takes
    // effect at the next start.
    bool setChosen(const std::optional<QString>& code);

    // Every language the application has, sorted by its own name.
    QStringList byName() const;
    QStringList localizations() const;
    // The language the process runs in (after install()), else the one it would start in.
    QString current() const;
    // The language the application would run in when it follows the system.
    QString systemDefault() const;
    // A translator for the language, nothing when the application lacks it. The source language
    // gets an empty translator (its texts are the source texts).
    std::unique_ptr<QTranslator> translator(const QString& code) const;
    // Installs the translators of the language in effect on the application.
    void install();

    // The language's name in itself, first letters capitalized ("fr" gives Français); the code when
    // there is no name for it.
    static QString name(const QString& code);
    // The first of `available` that the preferences (most wanted first) ask for: an exact match,
    // else one of the same language ("de-AT" takes "de", "pt" takes "pt-BR").
    static std::optional<QString> preferred(const QStringList& available, const QStringList& preferences);
    // The user's language order from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
    static QStringList systemLanguages();

private:
    LanguageChoiceFile m_file;
    QString m_translations;
    std::optional<QString> m_installed;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

} // namespace brindlet
