/*
 * Builds the Files settings pane and keeps its rows in step with the settings store. The
 * constructor hands the form a builder and observes two keys; the builder makes the rows, connects
 * their buttons to the pane model and fills them once. After that no click handler touches a row
 * itself: the observation redraws it when its setting changes. The Advanced controls bypass the
 * model and are bound straight to their settings.
 */
#include "app/Files/FilesPane.h"

#include "app/Files/FilesPaneModel.h"
#include "app/Kit/Settings/AdvancedSections.h"
#include "app/Kit/Settings/FolderTabList.h"
#include "app/Kit/Settings/SettingBinding.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "core/Settings/Setting.h"

#include <QHBoxLayout>

namespace brindlet {

FilesPane::FilesPane(FilesPaneModel& model, SettingsStore& settings, SettingsNavigation& navigation,
                     QWidget* parent)
    : SettingsForm(&navigation, parent), m_model(model), m_settings(settings) {
    setObjectName(QStringLiteral("settings.files"));
    setBuilder([this] { return sections(); });
    m_observation = settings.observe(
        QList<AnySettingKey>{Setting::shelfLocation().erased(), Setting::folderTabs().erased()},
        [this](const QString& name) {
            // With only two keys observed, any name that is not the shelf's must be the tabs'. A
            // third key added to the list above needs its own branch here, or its changes would
            // redraw the tabs.
            if (name == Setting::shelfLocation().name())
                showShelf();
            else
                showTabs();
        });
}

QList<SettingsSection> FilesPane::sections() {
    m_shelf = FolderRows::make(tr("Folder"), QStringLiteral("files"));
    connect(m_shelf.choose, &QPushButton::clicked, &m_model, &FilesPaneModel::chooseShelf);
    connect(m_shelf.reveal, &QPushButton::clicked, &m_model, &FilesPaneModel::showShelfInFileManager);
    connect(m_shelf.useStandard, &QPushButton::clicked, &m_model, &FilesPaneModel::useStandardShelf);
    // Fills the new row at once rather than leaving it until the setting next changes.
    showShelf();

    m_tabs = new FolderTabList(m_model.home());
    m_tabs->setObjectName(QStringLiteral("files.folderTabs"));
    // The list only asks for a move. The model writes the new order to the store, and the
    // observation brings it back through showTabs().
    connect(m_tabs, &FolderTabList::moveRequested, this,
            [this](int from, int to) { m_model.moveFolderTab(from, to); });
    connect(m_tabs, &FolderTabList::removeRequested, this,
            [this](const QString& id) { m_model.removeFolderTab(id); });
    showTabs();
    auto* add = new QWidget;
    auto* addLine = new QHBoxLayout(add);
    addLine->setContentsMargins(0, 0, 0, 0);
    auto* addButton = new SettingsButton(tr("Add Folder…"), SettingsButton::Kind::plain, add);
    connect(addButton, &QPushButton::clicked, &m_model, &FilesPaneModel::addFolderTab);
    addLine->addWidget(addButton);
    addLine->addStretch(1);

    QList<SettingsSection> all{
        {tr("Files tab"),
         {m_shelf.folder, m_shelf.buttons},
         tr("Changing the folder moves nothing: each folder keeps its own files."),
         std::nullopt,
         nullptr},
        {tr("Folder tabs"), {m_tabs, add}, {}, std::nullopt, nullptr},
    };
    all.append(AdvancedSections::sections(navigation(), pane(), [this] {
        auto* opening =
            new SettingsMenuButton({tr("In the Files tool"), tr("In the file manager")}, tr("Folders open"));
        // Titles and values pair by position: the first title goes with inColumn, the second with
        // inFileManager. Reorder both lists together, or the menu would store the opposite of what
        // it says.
        SettingBinding::bind(opening, m_settings, Setting::filesOpenFolders(),
                             QList<FolderOpening>{FolderOpening::inColumn, FolderOpening::inFileManager});
        auto* onTop = new SettingsSwitch;
        onTop->setAccessibleName(tr("Keep folders on top when sorting"));
        SettingBinding::bind(onTop, m_settings, Setting::filesFoldersOnTop());
        return QList<SettingsSection>{{tr("Folders"),
                                       {SettingsForm::row(tr("Folders open"), {}, opening),
                                        SettingsForm::row(tr("Keep folders on top when sorting"), {}, onTop)},
                                       {},
                                       std::nullopt,
                                       nullptr}};
    }));
    return all;
}

void FilesPane::showShelf() {
    m_shelf.show(m_model.shelfDescription(), m_model.shelfToolTip(), m_model.shelfIsCustom());
}

// The pointer is null until sections() has run and again once the list is deleted, so a change
// arriving at either time is ignored. The next build reads the current tabs anyway.
void FilesPane::showTabs() {
    if (m_tabs)
        m_tabs->setTabs(m_settings.value(Setting::folderTabs()));
}

} // namespace brindlet
