#pragma once

#include "core/Columns/ColumnID.h"
#include "core/Displays/DisplayInfo.h"
#include "core/Profiles/Profile.h"
#include "core/Profiles/ProfileSwitch.h"
#include "core/Settings/SettingsObservation.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace brindlet {

class ProfileHost;

// The one place that changes profiles. It keeps one profile active and moves setting values
// between the live settings, the active profile's stored values and the values shared by the
// profiles that do not own an area. It keeps no copy of the profiles: every operation reads
// "profiles.list" afresh, cleans it and stores the whole list back. Main thread only.
class ProfileManager : public QObject {
    Q_OBJECT

public:
    using Values = ProfileSwitch::Values;

    explicit ProfileManager(ProfileHost& host, QObject* parent = nullptr);
    ~ProfileManager() override;

    // Repairs the stored list, the active id and stray shared values, then follows every
    // ownable setting into the active profile.
    void start();

    // The stored list, cleaned.
    QList<Profile> profiles() const;
    Profile active() const;
    // The width of the screen the panel is on or will open on; none without a screen.
    std::optional<double> screenWidth() const;
    // The profiles the sidebar and the keys offer at a width.
    QList<Profile> shown(std::optional<double> width) const;
    // The width at which the user last chose a profile by hand.
    std::optional<double> pickedByHandForWidth() const { return m_pickedByHandForWidth; }

    // Switching (ProfileSwitching.cpp).
    void panelWillOpen(double width);
    // The n-th shown profile (from 1), by hand.
    void select(int number);
    void switchTo(const QString& id, bool byHand);
    // Next or Previous Profile among the shown ones, by hand.
    void step(bool backwards);
    // False when no profile has the key: the panel then opens the usual way.
    bool openByScrollKey(EdgeModifier key, const std::optional<DisplayInfo>& display);

    // Editing (ProfileEditing.cpp).
    void setOwn(ProfileArea area, bool own, const QString& id);
    // Whether the list has room for one more profile.
    bool canAdd() const;
    // None when the list is full or the store refused it: nothing is then recorded or switched.
    std::optional<Profile> add(const QString& name, const ScreenRule& screens,
                               const QList<ColumnID>& columns);
    // The add form beside the widget that asked.
    void showAddForm(QWidget* from);
    QWidget* addForm() const { return m_addForm; }
    void remove(const QString& id);
    void resetDefault();
    void update(const QString& id, const std::function<void(Profile&)>& change);
    void askRename(const QString& id);
    void reorder(const QStringList& shownIDs);
    void setScrollKey(std::optional<EdgeModifier> key, const QString& id);

    // A new context menu for one profile (empty for an unknown id).
    std::unique_ptr<QMenu> menu(const QString& id);

private:
    // Stores the whole list; false when the store did not take it.
    bool store(const QList<Profile>& profiles);
    void remember();
    Values currentValues(const QSet<QString>& own) const;
    Values liveValues(const QSet<QString>& names) const;
    // Writes each value of `after` that differs from `before` (null removes the stored value).
    void writeChanged(const Values& before, const Values& after);
    void storeShared(const Values& shared);
    Values sharedValues() const;
    void returnStrayShared();
    void ownAreasChanged(const QSet<ProfileArea>& areas);
    void relay();

    ProfileHost& m_host;
    std::vector<SettingsObservation> m_observations;
    bool m_applying = false;
    std::optional<double> m_pickedByHandForWidth;
    QPointer<QWidget> m_addForm;
};

} // namespace brindlet
