#pragma once

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace brindlet {

class AppShell;
class Dialogs;
class SettingsStore;

// Asks before a page opens a link in another app, and keeps an "always allow" for the site when
// the user ticks it and opens. Keeps no state of its own. Main thread only.
class AppLinkQuestion {
    Q_DECLARE_TR_FUNCTIONS(AppLinkQuestion)

public:
    static constexpr qsizetype longestLink = 200;

    struct Services {
        SettingsStore& settings;
        Dialogs& dialogs;
        AppShell& shell;
        // The name of the app that opens links of a scheme, or nothing.
        std::function<std::optional<QString>(const QString& scheme)> applicationName;
    };

    explicit AppLinkQuestion(Services services) : m_services(std::move(services)) {}

    std::optional<QString> applicationName(const QString& scheme) const;
    // Whether the user chose to open the target.
    bool ask(const QUrl& target, const std::optional<QUrl>& page, bool mayAllowAlways,
             const QSet<QString>& webSchemes);

private:
    Services m_services;
};

} // namespace brindlet
