#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace brindlet {

// The application's own language preference, "language.json" in its preferences folder:
// {"format": "app.brindlet.language", "languages": ["de"], "version": 1}. A damaged file is set
// aside under a time-stamped name and reads as no choice.
class LanguageChoiceFile {
public:
    static constexpr const char* fileName = "language.json";
    static constexpr const char* format = "app.brindlet.language";
    static constexpr int version = 1;

    explicit LanguageChoiceFile(QString folder) : m_folder(std::move(folder)) {}

    QString path() const;
    // The languages chosen, most wanted first; nothing when no choice is stored.
    std::optional<QStringList> read() const;
    // Writes atomically; false when the file could not be written.
    bool write(const QStringList& languages) const;
    // Forgets the choice; true when no file is left.
    bool remove() const;

private:
    void setAside(const QString& reason) const;

    QString m_folder;
};

} // namespace brindlet
