#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace brindlet {

class AppLanguage;

// The languages the application's texts come in, for texts written into files in one of them
// (the welcome note). Tests give a small catalogue of their own.
class NoteLanguages {
public:
    virtual ~NoteLanguages() = default;

    // The language the application runs in, such as "en".
    virtual QString current() const = 0;
    virtual QStringList localizations() const = 0;
    // The text in the language; the source text when the language lacks it.
    virtual QString translate(const QString& code, const char* context, const char* source) const = 0;

    static std::shared_ptr<NoteLanguages> of(std::shared_ptr<const AppLanguage> language);
};

} // namespace brindlet
