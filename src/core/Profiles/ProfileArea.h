#pragma once

#include "core/Values/SettingEnum.h"

#include <QSet>
#include <QString>

class QDebug;

namespace brindlet {

// An area whose settings a profile may keep for itself.
enum class ProfileArea { files, notes, calendar, pages };

template <> struct SettingEnumCases<ProfileArea> {
    static constexpr const char* typeName = "ProfileArea";
    static constexpr std::array cases{
        std::pair{ProfileArea::files, "files"},
        std::pair{ProfileArea::notes, "notes"},
        std::pair{ProfileArea::calendar, "calendar"},
        std::pair{ProfileArea::pages, "pages"},
    };
};

// The setting names the area covers (none for pages: owning pages gives web sessions of its own).
QSet<QString> settings(ProfileArea area);

inline size_t qHash(ProfileArea area, size_t seed = 0) {
    return ::qHash(static_cast<int>(area), seed);
}

QDebug operator<<(QDebug debug, ProfileArea area);

} // namespace brindlet
