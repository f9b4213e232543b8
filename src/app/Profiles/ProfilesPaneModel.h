#pragma once

#include "core/Columns/ColumnID.h"
#include "core/Columns/LayoutMode.h"
#include "core/Profiles/Profile.h"

#include <QList>
#include <QObject>
#include <optional>

namespace brindlet {

class ProfileHost;
class ProfileManager;
class SettingsStore;

// What the Profiles pane reads of the profiles and the one way it changes them: every change goes
// to the profile manager, which stores the list. It keeps no copy: each read goes to the settings.
// Main thread only.
class ProfilesPaneModel : public QObject {
    Q_OBJECT

public:
    ProfilesPaneModel(ProfileManager& manager, ProfileHost& host, QObject* parent = nullptr);

    ProfileManager& manager() const { return m_manager; }
    SettingsStore& settings() const;

    // The stored profiles, cleaned, the standard one first.
    QList<Profile> profiles() const;
    bool isActive(const Profile& profile) const;
    // The width of the panel's screen in whole points; 1512 without a screen.
    int screenWidth() const;
    // The keys of Next Profile, or "Next Profile" while it has none.
    QString nextProfileText() const;

    void rename(const QString& id, const QString& name);
    void setSeparate(const QString& id, bool on);
    // Kind 1 is from the width, 2 up to it, any other any screen.
    void setScreens(const QString& id, int kind, int width);
    void setCycles(const QString& id, bool on);
    QList<ColumnID> columns(const Profile& profile) const;
    QString columnNames(const Profile& profile) const;
    LayoutMode layout(const Profile& profile) const;
    std::optional<int> number(const Profile& profile) const;
    void move(int from, int to);
    bool canAdd() const;
    // The new profile's id; none when there is no room for it.
    std::optional<QString> addProfile();
    // Asks first, under a modal hold of the panel; true when the profile was deleted.
    bool confirmDelete(const Profile& profile);

private:
    ProfileManager& m_manager;
    ProfileHost& m_host;
};

} // namespace brindlet
