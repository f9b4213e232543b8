#pragma once

#include <QColor>
#include <QString>
#include <functional>

class QWidget;

namespace brindlet {

class SettingsNavigation;

// One pane of the settings window as the sidebar and the header show it. Its view is made anew
// each time the pane is selected or the window's look changes, so it starts at the top with its
// rows closed; whatever outlives that belongs to the pane's model, held by `makeContent`.
struct SettingsPane {
    QString id;
    QString title;
    QString symbol;
    QColor tint;
    QString summary;
    std::function<QWidget*(SettingsNavigation& navigation)> makeContent;
};

} // namespace brindlet
