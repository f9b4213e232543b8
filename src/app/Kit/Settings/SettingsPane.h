#pragma once

#include <QColor>
#include <QString>
#include <functional>

class QWidget;

namespace brindlet {

class SettingsNavigation;

// One pane of the settings window as the sidebar and the header show it. Its view is made the
// first time the pane is selected, and anew when the window's look changes; in between it is kept
// and follows what it shows by itself. Whatever outlives a new look belongs to the pane's model,
// held by `makeContent`.
struct SettingsPane {
    QString id;
    QString title;
    QString symbol;
    QColor tint;
    QString summary;
    std::function<QWidget*(SettingsNavigation& navigation)> makeContent;
};

} // namespace brindlet
