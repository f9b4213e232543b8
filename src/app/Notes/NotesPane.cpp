/*
 * Builds the notes settings page and keeps it in step with the settings store. sections() makes
 * the rows anew for each build, so m_folder and m_tabs refer to the latest ones. Most actions go
 * to the model, while the custom address and the advanced rows work on the store directly. An
 * observation of the store brings changes back: the folder and the folder tabs are refreshed in
 * place, and a change to the web apps asks for a rebuild.
 */
#include "app/Notes/NotesPane.h"

#include "app/Kit/Settings/AdvancedSections.h"
#include "app/Kit/Settings/DisclosureButton.h"
#include "app/Kit/Settings/FolderTabList.h"
#include "app/Kit/Settings/ReorderableRows.h"
#include "app/Kit/Settings/SettingBinding.h"
#include "app/Kit/Settings/SettingsButton.h"
#include "app/Notes/NotesPaneModel.h"
#include "core/Settings/Setting.h"
#include "core/Text/ListJoin.h"
#include "core/Text/Shortcuts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace brindlet {

namespace {

constexpr int webAppGripHeight = 34;

// Zero has a title of its own. For other counts %n puts in the number and lets the translation
// choose the plural form.
QString previewTitle(qint64 lines) {
    if (lines == 0)
        return NotesPane::tr("Titles only");
    return NotesPane::tr("%n lines", nullptr, int(lines));
}

} // namespace

NotesPane::NotesPane(NotesPaneModel& model, SettingsStore& settings, SettingsNavigation& navigation,
                     QWidget* parent)
    : SettingsForm(&navigation, parent), m_model(model), m_settings(settings) {
    setObjectName(QStringLiteral("settings.notes"));
    setBuilder([this] { return sections(); });
    // The web apps decide which rows exist, so they need a rebuild, whereas the other two settings
    // only change what existing widgets show. The custom address is not observed: typing in its
    // field writes the setting at each edit, and a rebuild would replace the field being typed in.
    m_observation = settings.observe(QList<AnySettingKey>{Setting::notesLocation().erased(),
                                                          Setting::notesFolderTabs().erased(),
                                                          Setting::notesWebApps().erased()},
                                     [this](const QString& name) {
                                         if (name == Setting::notesLocation().name())
                                             showFolder();
                                         else if (name == Setting::notesFolderTabs().name())
                                             showTabs();
                                         else
                                             rebuildLater();
                                     });
}

// The choice is kept in a member because the disclosure button is itself replaced by a rebuild.
// sections() reads it to set the new button and to decide whether the app rows are made.
void NotesPane::setShowsWebApps(bool shown) {
    if (shown == m_showsWebApps)
        return;
    m_showsWebApps = shown;
    rebuildLater();
}

QString NotesPane::webAppsSummary() const {
    QStringList titles;
    for (const NotesWebApp app : m_model.webAppsOn())
        titles.append(title(app));
    return ListJoin::join(titles);
}

QList<SettingsSection> NotesPane::sections() {
    m_folder = FolderRows::make(tr("Notes folder"), QStringLiteral("notes"));
    connect(m_folder.choose, &QPushButton::clicked, &m_model, &NotesPaneModel::chooseFolder);
    connect(m_folder.reveal, &QPushButton::clicked, &m_model, &NotesPaneModel::showFolderInFileManager);
    connect(m_folder.useStandard, &QPushButton::clicked, &m_model, &NotesPaneModel::useStandardFolder);
    // Fills the new rows at once, as the observation reports only later changes. m_folder has to
    // be assigned before this.
    showFolder();

    m_tabs = new FolderTabList(m_model.home());
    m_tabs->setObjectName(QStringLiteral("notes.folderTabs"));
    connect(m_tabs, &FolderTabList::moveRequested, this,
            [this](int from, int to) { m_model.moveFolderTab(from, to); });
    connect(m_tabs, &FolderTabList::removeRequested, this,
            [this](const QString& id) { m_model.removeFolderTab(id); });
    showTabs();
    auto* add = new SettingsButton(tr("Add Folder…"));
    connect(add, &QPushButton::clicked, &m_model, &NotesPaneModel::addFolderTab);
    auto* addRow = new QWidget;
    auto* addLine = new QHBoxLayout(addRow);
    addLine->setContentsMargins(0, 0, 0, 0);
    addLine->addWidget(add);
    addLine->addStretch(1);

    auto* disclosure = new DisclosureButton(tr("Notes apps in tabs"), webAppsSummary());
    disclosure->setObjectName(QStringLiteral("notes.webApps"));
    disclosure->setCheckable(true);
    // Set before the signal is connected, so building the page does not call setShowsWebApps().
    disclosure->setChecked(m_showsWebApps);
    connect(disclosure, &QAbstractButton::toggled, this, &NotesPane::setShowsWebApps);
    QList<QWidget*> webRows{disclosure};
    if (m_showsWebApps) {
        const QList<NotesWebApp> on = m_model.webAppsOn();
        if (!on.isEmpty()) {
            // The apps that are on come first, in their stored order, and can be dragged. Those
            // that are off follow in the order of the enum, without a grip.
            auto* rows = new ReorderableRows(0, webAppGripHeight);
            rows->setObjectName(QStringLiteral("notes.webAppsOn"));
            QList<ReorderableRows::Item> items;
            // The raw value serves as the row's id, the same text the setting stores for the app.
            for (const NotesWebApp app : on)
                items.append({rawValue(app), webAppSwitch(app)});
            rows->setItems(items);
            connect(rows, &ReorderableRows::moveRequested, this,
                    [this](int from, int to) { m_model.moveWebApp(from, to); });
            webRows.append(rows);
        }
        for (const NotesWebApp app : allCases<NotesWebApp>()) {
            if (on.contains(app))
                continue;
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(8);
            // Lines the switch up with those that have a grip.
            line->addSpacing(18);
            line->addWidget(webAppSwitch(app), 1);
            webRows.append(row);
        }
        // The address field is there only while the custom app is on and the web apps are
        // unfolded.
        if (on.contains(NotesWebApp::custom)) {
            auto* address = new QLineEdit;
            address->setObjectName(QStringLiteral("setting.notes.customWebApp"));
            address->setPlaceholderText(QStringLiteral("https://…"));
            address->setAccessibleName(tr("Address"));
            address->setMaximumWidth(320);
            address->setText(m_settings.value(Setting::notesCustomWebApp()));
            // textEdited reports the user's edits and not setText(), so showing the stored address
            // does not write it back.
            connect(address, &QLineEdit::textEdited, this,
                    [this](const QString& text) { m_settings.set(Setting::notesCustomWebApp(), text); });
            webRows.append(SettingsForm::row(tr("Address"), {}, address));
        }
    }

    QList<SettingsSection> all{
        {tr("Folder"),
         {m_folder.folder, m_folder.buttons},
         tr("Every note is a Markdown file in this folder; .txt files show too. Changing the folder moves "
            "nothing."),
         std::nullopt,
         nullptr},
        {tr("Folder tabs"),
         {m_tabs, addRow},
         tr("Each tab shows the notes in its own folder: keep work and private notes apart, for example. New "
            "notes "
            "go into the folder shown. A profile can keep its own tabs."),
         std::nullopt,
         nullptr},
        {{},
         webRows,
         m_showsWebApps
             ? tr("Each one is a tab next to your notes. Only the tab you look at stays loaded; sign-ins "
                  "are kept.")
             : QString(),
         std::nullopt,
         nullptr},
    };
    // The advanced sections are passed as a function, so AdvancedSections decides when their
    // widgets are made.
    all.append(AdvancedSections::sections(navigation(), pane(), [this] { return advanced(); }));
    return all;
}

// Makes the row for one web app: its name, its address if it has one, and the switch.
QWidget* NotesPane::webAppSwitch(NotesWebApp app) {
    QString detail;
    if (const auto address = brindlet::address(app)) {
        detail = *address;
        detail.remove(QStringLiteral("https://"));
        detail.remove(QStringLiteral("www."));
    }
    const QString name = app == NotesWebApp::custom ? tr("Another web address") : title(app);
    auto* control = new SettingsSwitch;
    control->setObjectName(QStringLiteral("notes.webApp.") + rawValue(app));
    control->setAccessibleName(name);
    // Set before the connection below, since setChecked() emits toggled and would otherwise write
    // the setting while the page is being built.
    control->setChecked(m_model.isWebAppOn(app));
    connect(control, &QAbstractButton::toggled, &m_model,
            [this, app](bool on) { m_model.setWebApp(app, on); });
    return SettingsForm::row(name, detail, control);
}

QList<SettingsSection> NotesPane::advanced() {
    QStringList previewTitles;
    // The menu's titles and its values both come from this list, so their positions match: the
    // third title, for two lines, stands for the value 2. An added value gets its title from the
    // loop.
    const QList<qint64> previews{0, 1, 2, 3};
    for (const qint64 lines : previews)
        previewTitles.append(previewTitle(lines));
    auto* preview = new SettingsMenuButton(previewTitles, tr("Preview"));
    SettingBinding::bind(preview, m_settings, Setting::notesPreviewLines(), previews);
    return {
        {tr("Editor"),
         {SettingBinding::switchRow(m_settings, Setting::notesFormattingBar(), tr("Formatting bar")),
          SettingBinding::switchRow(m_settings, Setting::notesMoveTickedDown(),
                                    tr("Move checked items below the open ones")),
          SettingBinding::switchRow(m_settings, Setting::notesPlainMarkdown(),
                                    tr("Show plain Markdown") + Shortcuts::hint(u"notes.plainMarkdown")),
          SettingBinding::switchRow(m_settings, Setting::notesCopyMarkdown(), tr("Copy with Markdown"),
                                    tr("Off, copied text is plain, without Markdown."))},
         {},
         std::nullopt,
         nullptr},
        {tr("List"),
         {SettingsForm::row(tr("Preview"), {}, preview),
          SettingBinding::switchRow(m_settings, Setting::notesListBesideNote(),
                                    tr("List beside the note when there is room")),
          SettingBinding::switchRow(
              m_settings, Setting::notesNameFromFirstLine(), tr("Name notes after their first line"),
              tr("When you leave a changed note. New notes are named by date and time."))},
         {},
         std::nullopt,
         nullptr},
    };
}

void NotesPane::showFolder() {
    m_folder.show(m_model.folderDescription(), m_model.folderToolTip(), m_model.folderIsCustom());
}

void NotesPane::showTabs() {
    // The guarded pointer is null before the first build and after the list has been destroyed.
    // Nothing is lost then, as sections() calls this again once it has made a new list.
    if (m_tabs)
        m_tabs->setTabs(m_settings.value(Setting::notesFolderTabs()));
}

} // namespace brindlet
