#include "core/Profiles/ProfileTexts.h"

#include "core/Text/UserCharacters.h"

#include <QRegularExpression>
#include <algorithm>

namespace brindlet {

QString ProfileTexts::tooManyText() {
    // Keeps the context it was first translated in.
    return QCoreApplication::translate("brindlet::ProfileManager", "A panel can have at most 30 profiles.");
}

std::optional<QString> ProfileTexts::screensText(const ScreenRule& rule) {
    switch (rule.kind) {
    case ScreenRule::Kind::from:
        //: A profile's tag: for screens this many pixels wide or wider
        return tr("≥ %1 px").arg(rule.width);
    case ScreenRule::Kind::upTo:
        //: A profile's tag: for screens up to this many pixels wide
        return tr("≤ %1 px").arg(rule.width);
    case ScreenRule::Kind::any:
        break;
    }
    return std::nullopt;
}

QString ProfileTexts::scrollKeyName(EdgeModifier key) {
    switch (key) {
    case EdgeModifier::control:
        //: The Meta (Super, Windows logo) key, named as in the shortcuts
        return tr("Meta");
    case EdgeModifier::option:
        return tr("Alt");
    case EdgeModifier::command:
        return tr("Ctrl");
    case EdgeModifier::shift:
        return tr("Shift");
    }
    return {};
}

QString ProfileTexts::scrollKeyText(EdgeModifier key) {
    switch (key) {
    case EdgeModifier::control:
        return tr("opens when scrolling down with Super");
    case EdgeModifier::option:
        return tr("opens when scrolling down with Alt");
    case EdgeModifier::command:
        return tr("opens when scrolling down with Ctrl");
    case EdgeModifier::shift:
        return tr("opens when scrolling down with Shift");
    }
    return {};
}

std::optional<QString> ProfileTexts::ownText(const QSet<ProfileArea>& own) {
    QStringList names;
    for (const auto& [area, name] : SettingEnumCases<ProfileArea>::cases) {
        if (!own.contains(area))
            continue;
        switch (area) {
        case ProfileArea::files:
            names.append(tr("Files"));
            break;
        case ProfileArea::notes:
            names.append(tr("Notes"));
            break;
        case ProfileArea::calendar:
            names.append(tr("Calendar"));
            break;
        case ProfileArea::pages:
            names.append(tr("Pages"));
            break;
        }
    }
    if (names.isEmpty())
        return std::nullopt;
    return names.join(QStringLiteral(", "));
}

QStringList ProfileTexts::tags(const Profile& profile, std::optional<int> number) {
    QStringList tags;
    if (number)
        tags.append(QStringLiteral("Meta+%1").arg(*number));
    if (profile.scrollKey)
        //: A profile's tag: the key held while scrolling down at the top edge, like "Alt scroll"
        tags.append(tr("%1 scroll").arg(scrollKeyName(*profile.scrollKey)));
    if (const std::optional<QString> screens = screensText(profile.screens))
        tags.append(*screens);
    if (const std::optional<QString> own = ownText(profile.own))
        //: A profile's tag: the areas whose settings it keeps for itself
        tags.append(tr("Separate: %1").arg(*own));
    return tags;
}

QString ProfileTexts::accessibilityText(const Profile& profile, bool active, const QString& columnNames,
                                        std::optional<int> number) {
    //: Spoken: the name of the profile the panel uses now
    QStringList parts{active ? tr("%1, in use").arg(profile.displayName()) : profile.displayName(),
                      columnNames};
    if (number)
        //: Spoken: the keys that choose this profile
        parts.append(tr("Meta+%1").arg(*number));
    if (profile.scrollKey)
        parts.append(scrollKeyText(*profile.scrollKey));
    if (const std::optional<QString> own = ownText(profile.own))
        //: Spoken: the areas whose settings the profile keeps for itself
        parts.append(tr("separate %1").arg(*own));
    if (profile.screens.kind == ScreenRule::Kind::from)
        parts.append(tr("for screens from %1 pixels").arg(profile.screens.width));
    else if (profile.screens.kind == ScreenRule::Kind::upTo)
        parts.append(tr("for screens up to %1 pixels").arg(profile.screens.width));
    return parts.join(QStringLiteral("; "));
}

QString ProfileTexts::areaTitle(ProfileArea area) {
    switch (area) {
    case ProfileArea::files:
        //: What a profile can keep its own of
        return tr("Files settings");
    case ProfileArea::notes:
        //: What a profile can keep its own of
        return tr("Notes settings");
    case ProfileArea::calendar:
        //: What a profile can keep its own of
        return tr("Calendars shown");
    case ProfileArea::pages:
        //: What a profile can keep its own of
        return tr("Pages sign-ins");
    }
    return {};
}

QString ProfileTexts::areaDetail(ProfileArea area) {
    switch (area) {
    case ProfileArea::files:
        return tr("The tabs and their folders, the open one, view and sorting. The files are the same.");
    case ProfileArea::notes:
        return tr("The folder tabs, the open tab, Markdown view, preview, formatting bar and web apps. The "
                  "Notes folder is the same.");
    case ProfileArea::calendar:
        return tr("Which calendars show in Default (also for the next meeting in the tray and the "
                  "reminders), where new events go in Default, and which calendar set is open.");
    case ProfileArea::pages:
        return tr("Its own cookies and website data, to sign in with other accounts. The pages are shared.");
    }
    return {};
}

QString ProfileTexts::areaSwitchLabel(ProfileArea area) {
    switch (area) {
    case ProfileArea::files:
        return tr("Separate Files settings");
    case ProfileArea::notes:
        return tr("Separate Notes settings");
    case ProfileArea::calendar:
        return tr("Separate Calendars shown");
    case ProfileArea::pages:
        return tr("Separate Pages sign-ins");
    }
    return {};
}

std::optional<int> ProfileTexts::number(const QString& id, const QList<Profile>& profiles) {
    for (qsizetype i = 0; i < std::min<qsizetype>(profiles.size(), 9); ++i) {
        if (profiles[i].id == id)
            return int(i + 1);
    }
    return std::nullopt;
}

int ProfileTexts::width(const QString& text, int screenWidth) {
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = whole.match(text).hasMatch();
    const qlonglong typed = ok ? text.toLongLong(&ok) : 0;
    const qlonglong chosen = ok ? typed : screenWidth;
    return int(std::clamp<qlonglong>(chosen, ScreenRule::minimumWidth, ScreenRule::maximumWidth));
}

std::optional<QString> ProfileTexts::newName(const Profile& profile, const QString& typed) {
    static const QRegularExpression ends(QStringLiteral("^[ \\t]+|[ \\t]+$"));
    const QString trimmed = QString(typed).remove(ends);
    if (trimmed.isEmpty() || trimmed == profile.displayName())
        return std::nullopt;
    return UserCharacters::prefix(trimmed, Profile::maximumNameLength);
}

} // namespace brindlet
