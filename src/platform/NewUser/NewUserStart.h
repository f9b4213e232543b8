#pragma once

#include <QString>
#include <QStringList>
#include <expected>
#include <functional>

namespace brindlet {

// A start as a new user ("--new-user" in the "new" flavour): forgets what lives outside the data
// folder (the application's own preferences, the login item, what web pages stored, page
// sign-ins) and never touches the data folder's settings, clipboard history or shelf.
// Every step runs in order, each finished before the next; the start repeats them all each time.
struct NewUserStart {
    // The application's own preferences (the language choice).
    QString preferencesFolder{};
    // The folders of the web profiles (storage and caches): each is emptied and kept.
    QStringList webStoreFolders{};
    // Whether the application opens at login, and how to stop that (its error's log summary).
    std::function<bool()> opensAtLogin{};
    std::function<std::expected<void, QString>()> stopOpeningAtLogin{};
    // Forgets every page sign-in kept in the keychain.
    std::function<void()> forgetPageSignIns{};

    void forgetEverythingButData() const;

    // Removes what the folder holds, never following a link out of it. False when something stayed.
    static bool emptyFolder(const QString& folder);
};

} // namespace brindlet
