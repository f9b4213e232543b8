/*
 * Lists the repeat choices and gives each a fixed raw string and a translated title. fromRaw has
 * no table of its own: it compares the text with rawValue for each entry of all, so reading and
 * writing cannot drift apart. A new choice needs an entry in all and a case in both rawValue and
 * title.
 */
#include "core/Calendar/RepeatRule.h"

#include <QCoreApplication>

namespace brindlet::RepeatRules {

// A choice left out here cannot be read back by fromRaw, even if rawValue names it.
QList<RepeatRule> all() {
    return {RepeatRule::never,    RepeatRule::daily,   RepeatRule::weekdays, RepeatRule::weekly,
            RepeatRule::biweekly, RepeatRule::monthly, RepeatRule::yearly};
}

QString rawValue(RepeatRule rule) {
    switch (rule) {
    case RepeatRule::never:
        return QStringLiteral("never");
    case RepeatRule::daily:
        return QStringLiteral("daily");
    case RepeatRule::weekdays:
        return QStringLiteral("weekdays");
    case RepeatRule::weekly:
        return QStringLiteral("weekly");
    case RepeatRule::biweekly:
        return QStringLiteral("biweekly");
    case RepeatRule::monthly:
        return QStringLiteral("monthly");
    case RepeatRule::yearly:
        return QStringLiteral("yearly");
    }
    // The switch has no default, so compilers can warn when a new choice lacks a case; only a
    // value cast from outside the enum gets here.
    return {};
}

// The comparison is case-sensitive: "weekly" is found, "Weekly" is not.
std::optional<RepeatRule> fromRaw(const QString& raw) {
    for (RepeatRule rule : all())
        if (rawValue(rule) == raw)
            return rule;
    return std::nullopt;
}

// Each title is a literal inside its own translate call, because Qt's lupdate collects the texts
// from the source; the notes marked with a colon go along to the translators.
QString title(RepeatRule rule) {
    switch (rule) {
    case RepeatRule::never:
        //: Event or reminder repeat: does not repeat
        return QCoreApplication::translate("RepeatRule", "Never");
    case RepeatRule::daily:
        //: Event or reminder repeat
        return QCoreApplication::translate("RepeatRule", "Every Day");
    case RepeatRule::weekdays:
        //: Event or reminder repeat: Monday to Friday
        return QCoreApplication::translate("RepeatRule", "Every Weekday");
    case RepeatRule::weekly:
        //: Event or reminder repeat
        return QCoreApplication::translate("RepeatRule", "Every Week");
    case RepeatRule::biweekly:
        //: Event or reminder repeat
        return QCoreApplication::translate("RepeatRule", "Every 2 Weeks");
    case RepeatRule::monthly:
        //: Event or reminder repeat
        return QCoreApplication::translate("RepeatRule", "Every Month");
    case RepeatRule::yearly:
        //: Event or reminder repeat
        return QCoreApplication::translate("RepeatRule", "Every Year");
    }
    return {};
}

} // namespace brindlet::RepeatRules
