#pragma once

#include "app/Kit/Settings/SettingsPane.h"

#include <QList>

namespace brindlet {

// The eight panes of the settings window, in the sidebar's order. A pane whose view has not
// been given shows its header over an empty form.
namespace SettingsPaneList {

struct Views {
    std::function<QWidget*(SettingsNavigation&)> general;
    std::function<QWidget*(SettingsNavigation&)> profiles;
    std::function<QWidget*(SettingsNavigation&)> files;
    std::function<QWidget*(SettingsNavigation&)> notes;
    std::function<QWidget*(SettingsNavigation&)> clipboard;
    std::function<QWidget*(SettingsNavigation&)> calendar;
    std::function<QWidget*(SettingsNavigation&)> pages;
    std::function<QWidget*(SettingsNavigation&)> shortcuts;
};

QList<SettingsPane> make(const Views& views);

} // namespace SettingsPaneList

} // namespace brindlet
