#pragma once

#include "core/Columns/ColumnID.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace brindlet {

class ColumnContent;
class SettingsNavigation;

// A tool's pane in the settings window: the pane it fills ("files", "notes", ...) and the maker of
// its view, called whenever the pane is shown anew. Without a maker the pane shows an empty form.
struct SettingsPaneView {
    QString id;
    std::function<QWidget*(SettingsNavigation& navigation)> make;
};

// What a tool's settings pane reaches of the settings window and of the columns. Lives as long
// as the window.
class SettingsPaneHost {
public:
    virtual ~SettingsPaneHost() = default;

    // The settings window once it is made, which the pane's sheets and panels belong to.
    virtual QWidget* window() const = 0;
    // The content of a column, made when it does not exist yet.
    virtual std::shared_ptr<ColumnContent> columnContent(const ColumnID& id) = 0;
};

} // namespace brindlet
