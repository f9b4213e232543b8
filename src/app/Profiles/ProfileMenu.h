#pragma once

#include <QCoreApplication>
#include <QString>
#include <memory>

class QMenu;

namespace brindlet {

class ProfileHost;
class ProfileManager;

// The context menu of one profile's badge: rename, the screens it is for, whether Next Profile
// visits it, and delete (reset for the standard profile). Built anew from the stored profiles each
// time; every item acts on the profile as stored when it is chosen.
class ProfileMenu {
    Q_DECLARE_TR_FUNCTIONS(ProfileMenu)

public:
    static std::unique_ptr<QMenu> make(ProfileManager& manager, ProfileHost& host, const QString& id);
};

} // namespace brindlet
