/*
 * Builds the two rows with which a tool's pane shows and changes its folder, and later refreshes
 * them through show. The buttons are created here but not connected, so the caller wires up their
 * actions.
 */
#include "app/Kit/Settings/FolderRows.h"

#include "app/Kit/Settings/SettingLabel.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Kit/Settings/SettingsForm.h"
#include "app/Kit/TruncateOnOneLine.h"
#include "app/Kit/WrappingRow.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace brindlet {

// The folder and buttons widgets are returned without a parent, so the caller must place them in a
// layout or own them otherwise.
FolderRows FolderRows::make(const QString& label, const QString& tool) {
    FolderRows rows;
    auto* value = new QLabel;
    // The tool string prefixes the object names, so a tool given as "notes" yields "notes.folder"
    // and "notes.useStandard".
    value->setObjectName(tool + QStringLiteral(".folder"));
    value->setFont(settingsFont(13));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    truncateOnOneLine(value, Qt::ElideMiddle);
    rows.value = value;
    // The path takes the room the label leaves, cut in the middle when it needs more.
    rows.folder = new QWidget;
    auto* line = new QHBoxLayout(rows.folder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(22);
    line->addWidget(new SettingLabel(label));
    line->addWidget(value, 1);

    rows.buttons = new QWidget;
    // Long button texts go onto a second line rather than widening the form.
    auto* buttons = new WrappingRow(rows.buttons);
    rows.choose = new SettingsButton(QCoreApplication::translate("FolderRows", "Choose…"));
    rows.reveal = new SettingsButton(QCoreApplication::translate("FolderRows", "Show in File Manager"));
    rows.useStandard = new SettingsButton(QCoreApplication::translate("FolderRows", "Use Standard"));
    rows.useStandard->setObjectName(tool + QStringLiteral(".useStandard"));
    buttons->addWidget(rows.choose);
    buttons->addWidget(rows.reveal);
    buttons->addWidget(rows.useStandard);
    return rows;
}

void FolderRows::show(const QString& description, const QString& toolTip, bool custom) {
    // Both are guarded pointers that turn null when the widgets are destroyed, so a refresh
    // arriving after the pane is gone does nothing. The struct's plain pointers give no such sign.
    if (!value || !useStandard)
        return;
    value->setText(description);
    value->setToolTip(toolTip);
    useStandard->setVisible(custom);
}

} // namespace brindlet
