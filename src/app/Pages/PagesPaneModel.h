#pragma once

#include "core/Pages/AllowedAppLink.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace brindlet {

class Dialogs;
class PageManager;
class PanelHoldTracker;
class SettingsStore;

// What the Pages settings pane changes beyond single keys: adding a page from the pane's form,
// editing a page's address, signing out of every page, and the sites allowed to open apps. Pages
// change only through the page manager. Main thread only.
class PagesPaneModel : public QObject {
    Q_OBJECT

public:
    struct Services {
        SettingsStore* settings = nullptr;
        Dialogs* dialogs = nullptr;
        PageManager* pages = nullptr;
        std::function<PanelHoldTracker*()> holds;
        // The name and icon of the application that opens links of a scheme, when one does.
        std::function<std::optional<std::pair<QString, QIcon>>(const QString& scheme)> application;
        quint64 physicalMemory = 0;
    };

    struct AllowedApp {
        AllowedAppLink link;
        QString name;
        QIcon icon;
        bool found = false;
        // The site, a space and the scheme.
        QString id() const { return link.site + u' ' + link.scheme; }
    };

    explicit PagesPaneModel(Services services, QObject* parent = nullptr);

    PageManager& pages() const { return *m_services.pages; }
    SettingsStore& settings() const { return *m_services.settings; }
    quint64 physicalMemory() const { return m_services.physicalMemory; }

    const QString& newAddress() const { return m_newAddress; }
    const QString& newName() const { return m_newName; }
    const std::optional<QString>& problem() const { return m_problem; }
    void setNewAddress(const QString& text);
    void setNewName(const QString& text);
    // Empties the form and its problem.
    void clearForm();

    // Adds the form's page in a column of its own; on failure the problem says why and the texts stay.
    bool add();
    // Stores a page's new address when it is a web address; anything else is ignored.
    void setAddress(const QString& id, const QString& address);
    // Asks first; the panel stays put while the question shows.
    void signOutOfAll();

    QList<AllowedApp> allowedApps() const;
    void removeAllowedApp(const QString& id);

signals:
    void formChanged();

private:
    Services m_services;
    QString m_newAddress;
    QString m_newName;
    std::optional<QString> m_problem;
};

} // namespace brindlet
