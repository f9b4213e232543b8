/*
 * Builds a tool's two folder rows, the path and the buttons under it, and later fills in the path.
 * make() connects no button and shows no path: the caller places the widgets, connects the buttons
 * and calls show() whenever the folder changes.
 */
#include "app/Settings/FolderRows.h"

#include "app/Look/TruncateOnOneLine.h"
#include "app/Settings/SettingLabel.h"
#include "app/Settings/SettingsButton.h"
#include "app/Settings/SettingsFonts.h"
#include "app/Settings/SettingsForm.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace brindlet {

FolderRows FolderRows::make(const QString& label, const QString& tool) {
    FolderRows rows;
    auto* value = new QLabel;
    // The tool's name is the prefix that keeps object names apart: "notes" gives "notes.folder"
    // and "notes.useStandard".
    value->setObjectName(tool + QStringLiteral(".folder"));
    value->setFont(settingsFont(13));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    truncateOnOneLine(value, Qt::ElideMiddle);
    rows.value = value;
    rows.folder = SettingsForm::row(new SettingLabel(label), value);
    // The path takes the room the label leaves.
    auto* line = static_cast<QHBoxLayout*>(rows.folder->layout());
    // Relies on SettingsForm::row() laying out in a QHBoxLayout with the label at index 0 and the
    // value at index 2; a change there has to be matched here.
    line->setStretch(0, 0);
    line->setStretch(2, 1);

    rows.buttons = new QWidget;
    line = new QHBoxLayout(rows.buttons);
    line->setContentsMargins(0, 0, 0, 0);
    rows.choose = new SettingsButton(QCoreApplication::translate("FolderRows", "Choose…"));
    rows.reveal = new SettingsButton(QCoreApplication::translate("FolderRows", "Show in File Manager"));
    rows.useStandard = new SettingsButton(QCoreApplication::translate("FolderRows", "Use Standard"));
    rows.useStandard->setObjectName(tool + QStringLiteral(".useStandard"));
    line->addWidget(rows.choose);
    line->addWidget(rows.reveal);
    line->addWidget(rows.useStandard);
    line->addStretch(1);
    return rows;
}

void FolderRows::show(const QString& description, const QString& toolTip, bool custom) {
    // Does nothing unless both widgets are there.
    if (!value || !useStandard)
        return;
    value->setText(description);
    value->setToolTip(toolTip);
    useStandard->setVisible(custom);
}

} // namespace brindlet
