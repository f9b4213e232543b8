#include "app/Profiles/ProfileMenu.h"

#include "app/Kit/ClosureMenuItem.h"
#include "app/Profiles/ProfileHost.h"
#include "app/Profiles/ProfileManager.h"
#include "core/Profiles/Profiles.h"

#include <QMenu>
#include <QPointer>

namespace brindlet {

std::unique_ptr<QMenu> ProfileMenu::make(ProfileManager& manager, ProfileHost& host, const QString& id) {
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("profileMenu"));
    const QList<Profile> profiles = manager.profiles();
    const auto found =
        std::find_if(profiles.begin(), profiles.end(), [&](const Profile& p) { return p.id == id; });
    if (found == profiles.end())
        return menu;
    const Profile profile = *found;
    QPointer<ProfileManager> self(&manager);
    auto item = [&](QMenu& into, const QString& title, std::function<void(ProfileManager&)> action) {
        auto* made = new ClosureMenuItem(
            title,
            [self, action] {
                if (self)
                    action(*self);
            },
            &into);
        into.addAction(made);
        return made;
    };
    auto checked = [](QAction* action, bool on) {
        action->setCheckable(true);
        action->setChecked(on);
    };

    //: A menu item that renames the profile
    item(*menu, tr("Rename…"), [id](ProfileManager& m) { m.askRename(id); });

    //: The screens a profile is for
    QMenu* screens = menu->addMenu(tr("Screens"));
    // A rule stores only widths of 100 to 20000: any other would read back as any screen.
    const int width = ScreenRule::clampedWidth(manager.screenWidth().value_or(1512));
    using Kind = ScreenRule::Kind;
    //: The profile is for every screen
    checked(
        item(*screens, tr("Any Screen"),
             [id](ProfileManager& m) { m.update(id, [](Profile& p) { p.screens = ScreenRule::any(); }); }),
        profile.screens.kind == Kind::any);
    //: A width in pixels
    checked(item(*screens, tr("Screens from %1 px Wide").arg(width),
                 [id, width](ProfileManager& m) {
                     m.update(id, [width](Profile& p) { p.screens = ScreenRule::from(width); });
                 }),
            profile.screens.kind == Kind::from);
    //: A width in pixels
    checked(item(*screens, tr("Screens up to %1 px Wide").arg(width),
                 [id, width](ProfileManager& m) {
                     m.update(id, [width](Profile& p) { p.screens = ScreenRule::upTo(width); });
                 }),
            profile.screens.kind == Kind::upTo);

    const QString keys = host.nextProfileKeys();
    //: The keys that go to the next profile, or the name Next Profile
    checked(item(*menu, tr("Include in %1").arg(keys.isEmpty() ? tr("Next Profile") : keys),
                 [id](ProfileManager& m) { m.update(id, [](Profile& p) { p.cycles = !p.cycles; }); }),
            profile.cycles);
    menu->addSeparator();
    if (id == Profiles::defaultID)
        item(*menu, tr("Reset to the Standard Panel"), [](ProfileManager& m) { m.resetDefault(); });
    else
        item(*menu, tr("Delete Profile"), [id](ProfileManager& m) { m.remove(id); });
    return menu;
}

} // namespace brindlet
