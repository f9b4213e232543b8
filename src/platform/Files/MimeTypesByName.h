#pragma once

#include <QChar>
#include <QHash>
#include <QList>
#include <QMimeDatabase>
#include <QSet>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

namespace brindlet {

// QMimeDatabase's best type for a file name, cached by what decides the match. Most names are matched
// by a "*.ext" glob on their last few characters, so one look-up serves every name that ends alike;
// a name that a literal or other glob could match ("Makefile", "README*", "backup~") is asked of the
// database each time. The glob lists are read from the same mime folders the database uses; where
// they cannot be read, every name is asked.
class MimeTypesByName {
public:
    // Reads the glob lists of the mime folders under the XDG data folders.
    MimeTypesByName();

    // The name of the first type mimeTypesForFileName(name) answers; empty when none matches.
    QString typeOf(const QString& name);

    // Shared by every lister of the process; callable from any thread.
    static MimeTypesByName& shared();

private:
    // A glob that the cache key does not decide: a name is asked of the database when it might match.
    struct Screen {
        QString head;   // literal start of the glob
        QString tail;   // literal end
        QString middle; // longest literal run
        bool mayMatch(const QString& lowerName) const;
    };

    void readGlobs(const QString& file);
    void addGlob(const QString& glob);
    // Whether a glob other than "*.ext" could match the name: a literal one, or one the screens let by.
    bool mayMatchOther(const QString& lowerName) const;
    // The part of the name that decides its type, or nothing when the name must be asked.
    std::optional<QString> keyOf(const QString& name) const;
    QString ask(const QString& name) const;

    QMimeDatabase m_database;
    bool m_usable = false;
    qsizetype m_longestEnding = 0; // the most characters a "*.ext" glob spans
    QSet<QString> m_literals;
    // Filed by the first character of their head, else the last of their tail, so that a name meets
    // only the few that could match it.
    QHash<QChar, QList<Screen>> m_byHead;
    QHash<QChar, QList<Screen>> m_byTail;
    QList<Screen> m_others;

    std::mutex m_mutex;
    QHash<QString, QString> m_types;
};

} // namespace brindlet
