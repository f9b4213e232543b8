#include "core/Profiles/Profiles.h"

namespace brindlet::Profiles {

Profile standardDefault() {
    Profile profile;
    profile.id = defaultID;
    profile.name = standardDefaultName;
    profile.screens = ScreenRule::any();
    profile.cycles = true;
    return profile;
}

QSet<QString> arrangementSettings() {
    return {QStringLiteral("columns.visible"),     QStringLiteral("layout.arrangements"),
            QStringLiteral("layout.mode"),         QStringLiteral("panel.height"),
            QStringLiteral("floating.columns"),    QStringLiteral("floating.memory"),
            QStringLiteral("notes.listBesideNote")};
}

QSet<QString> ownableSettings() {
    QSet<QString> names = arrangementSettings();
    for (ProfileArea area : allCases<ProfileArea>())
        names.unite(settings(area));
    return names;
}

} // namespace brindlet::Profiles
