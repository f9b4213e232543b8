#pragma once

#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace brindlet {

class SettingsButton;

// The rows of a tool's folder in its settings pane: the folder on one line, cut in the middle, then
// Choose…, Show in File Manager and, for a chosen folder, Use Standard.
struct FolderRows {
    QWidget* folder = nullptr;
    QWidget* buttons = nullptr;
    QPointer<QLabel> value;
    SettingsButton* choose = nullptr;
    SettingsButton* reveal = nullptr;
    QPointer<SettingsButton> useStandard;

    static FolderRows make(const QString& label, const QString& tool);
    void show(const QString& description, const QString& toolTip, bool custom);
};

} // namespace brindlet
