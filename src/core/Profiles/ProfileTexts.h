#pragma once

#include "core/Profiles/Profile.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <optional>

namespace brindlet {

// What the Profiles pane says about a profile, and how it reads what the user types there. Keys
// read as on Linux: the profile numbers are Meta+1–9 and the scroll keys Super, Alt, Ctrl and Shift
// (control, option, command, shift).
class ProfileTexts {
    Q_DECLARE_TR_FUNCTIONS(ProfileTexts)

public:
    // "≥ 1512 px", "≤ 1512 px"; none for any screen.
    static std::optional<QString> screensText(const ScreenRule& rule);
    // "Meta", "Alt", "Ctrl", "Shift".
    static QString scrollKeyName(EdgeModifier key);
    // "opens when scrolling down with Alt".
    static QString scrollKeyText(EdgeModifier key);
    // The owned areas' tool names in the areas' order, joined with ", "; none without any.
    static std::optional<QString> ownText(const QSet<ProfileArea>& own);
    // The tags after the name and columns: "Meta+2", "Alt scroll", the screens, "Separate: …".
    static QStringList tags(const Profile& profile, std::optional<int> number);
    // The header's spoken label: name (", in use"), columns, number, scroll key, areas, screens.
    static QString accessibilityText(const Profile& profile, bool active, const QString& columnNames,
                                     std::optional<int> number);

    // Why no profile can be added.
    static QString tooManyText();

    static QString areaTitle(ProfileArea area);
    static QString areaDetail(ProfileArea area);
    static QString areaSwitchLabel(ProfileArea area);

    // The profile's place counted from 1 among the first nine; none after them or for an unknown id.
    static std::optional<int> number(const QString& id, const QList<Profile>& profiles);
    // A typed width: a whole decimal number with an optional sign, else the screen's width; held to
    // the widths a rule can store.
    static int width(const QString& text, int screenWidth);
    // The name to store for a typed one: trimmed of spaces and tabs, cut to the longest name; none
    // when that is empty or the name the profile shows already.
    static std::optional<QString> newName(const Profile& profile, const QString& typed);
};

} // namespace brindlet
