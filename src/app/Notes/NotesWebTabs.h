#pragma once

#include "core/Settings/NotesWebApp.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

class Clock;
class NotesColumnView;
class NotesWebArea;
class PageView;
class ServerSignIns;
class SettingsStore;

// The notes column's web app tabs: the apps of the settings, their addresses, the web area that
// shows them in the column and the links their pages hand out. Main thread only.
class NotesWebTabs final : public QObject {
    Q_OBJECT

public:
    struct Services {
        SettingsStore& settings;
        Clock& clock;
        NotesColumnView& view;
        // The page of a notes web app, in the default website data store.
        std::function<std::unique_ptr<PageView>()> makeWebView = {};
        // Answers web servers' sign-in requests in that page; none refuses them.
        ServerSignIns* signIns = nullptr;
        // Asks whether a web app's page may open a link in another app (target, the page's
        // address, whether "always allow" may be offered).
        std::function<bool(const QUrl&, const std::optional<QUrl>&, bool)> askAppLink = {};
        // Whether web tabs load their pages; otherwise each shows its address.
        bool loadsWebPages = true;
    };

    explicit NotesWebTabs(Services services);
    // The web page goes before the column that holds it.
    ~NotesWebTabs() override;

    QList<NotesWebApp> apps() const;
    // The custom web app's address, when it is one that can be loaded.
    std::optional<QUrl> customAddress() const;
    QString tabTitle(NotesWebApp app) const;
    // Made when a web app tab is first shown, then kept.
    NotesWebArea* area() const { return m_area.get(); }
    bool isShown() const;
    // Shows the web app of the tab `id` in the column; nothing when `id` names none.
    void show(const QString& id);
    // The column shows its notes again; the page is let go of.
    void hide();

signals:
    // A page handed out an address for another application.
    void openElsewhereRequested(const QUrl& url);

private:
    std::optional<QUrl> addressOf(NotesWebApp app) const;
    bool confirmAppLink(const QUrl& target, const std::optional<QUrl>& page, bool mainFrame);

    Services m_services;
    QPointer<NotesColumnView> m_view;
    std::unique_ptr<NotesWebArea> m_area;
};

} // namespace brindlet
