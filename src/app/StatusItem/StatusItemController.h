#pragma once

#include "app/StatusItem/AppMenuHooks.h"
#include "core/BuildInfo.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QMenu;
class QSystemTrayIcon;

namespace brindlet {

class AppMenu;
class LookProvider;

// The application's one icon in the system tray, with the status menu. A tray icon cannot show
// text beside it, so the next meeting's text goes into its tooltip and at the top of its menu.
// The application controller makes it once at start (not in the test mode) and shows or hides
// it by "general.menuBarIcon.show". Main thread only.
class StatusItemController : public QObject {
    Q_OBJECT

public:
    // `desktop` tells whether the desktop, and so the tray's panel, is dark; without it the mark is
    // drawn for a dark panel.
    StatusItemController(AppMenuHooks hooks, DistributionChannel channel,
                         const LookProvider* desktop = nullptr, QObject* parent = nullptr);
    ~StatusItemController() override;

    // "Brindlet: scroll down on the menu bar to open the panel."
    static QString standardToolTip();

    // The meeting's text, or only the icon when there is none.
    void setMeeting(const std::optional<QString>& text);
    const std::optional<QString>& meeting() const { return m_meeting; }

    void setVisible(bool visible);
    bool isVisible() const;
    // Whether a point in Qt's global coordinates lies on the icon; false while it is hidden or
    // when the tray does not tell where the icon is.
    bool contains(const QPointF& globalPoint) const;

    QSystemTrayIcon& item() const { return *m_item; }
    QMenu& menu() const { return *m_menu; }
    AppMenu& appMenu() const;

private:
    void updateMark();

    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_item;
    std::optional<QString> m_meeting;
    QPointer<const LookProvider> m_desktop;
};

} // namespace brindlet
