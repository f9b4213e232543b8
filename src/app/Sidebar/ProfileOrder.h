#pragma once

#include <QStringList>

namespace brindlet {

class SettingsStore;

// Writes a new order of the shown profiles into "profiles.list": the shown profiles take the
// places they held among all profiles, in the new order; the others stay where they are.
namespace ProfileOrder {
// False when nothing was stored: the ids do not each match one stored profile, or the order is
// unchanged.
bool store(SettingsStore& settings, const QStringList& shownIDs);
} // namespace ProfileOrder

} // namespace brindlet
