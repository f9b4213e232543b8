/*
 * Looks up texts in any of the application's languages, whichever one it runs in. Translators are
 * loaded on first use and kept in a map that const calls fill, so the mutex covers both the lookup
 * and the translation.
 */
#include "app/Notes/NoteLanguages.h"

#include "platform/Language/AppLanguage.h"

#include <QTranslator>
#include <map>
#include <mutex>

namespace brindlet {

namespace {

class AppNoteLanguages final : public NoteLanguages {
public:
    explicit AppNoteLanguages(std::shared_ptr<const AppLanguage> language)
        : m_language(std::move(language)) {}

    QString current() const override { return m_language->current(); }
    QStringList localizations() const override { return m_language->localizations(); }
    QString translate(const QString& code, const char* context, const char* source) const override {
        std::lock_guard guard(m_lock);
        auto found = m_translators.find(code);
        // A null translator is stored as well: a language without one is asked for once, and its
        // texts then come back as the source.
        if (found == m_translators.end())
            found = m_translators.emplace(code, m_language->translator(code)).first;
        const QString translated = found->second ? found->second->translate(context, source) : QString();
        return translated.isEmpty() ? QString::fromUtf8(source) : translated;
    }

private:
    std::shared_ptr<const AppLanguage> m_language;
    mutable std::mutex m_lock;
    mutable std::map<QString, std::unique_ptr<QTranslator>> m_translators; // loaded once per language
};

} // namespace

std::shared_ptr<NoteLanguages> NoteLanguages::of(std::shared_ptr<const AppLanguage> language) {
    return std::make_shared<AppNoteLanguages>(std::move(language));
}

} // namespace brindlet
