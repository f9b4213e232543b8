/*
 * Builds the settings table: each accessor holds one constant key with its stored name, its
 * standard value and, where needed, a validity test or its own JSON reader. The helpers at the top
 * make the tests and the repeated key shapes, and a macro turns each row into an accessor. A
 * stored value that fails its test is replaced whole by the standard value in SettingKey::value.
 * all() gathers the erased keys by hand, and find() searches a hash built from all(). A new
 * setting therefore needs a declaration in the header, a row here and an entry in all().
 */
#include "core/Settings/Setting.h"

#include "core/Settings/NotesWebApp.h"
#include "core/Text/UserCharacters.h"

#include <QHash>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace brindlet::Setting {
namespace {

// Makes a text key whose only rule is a maximum length. Passing std::nullopt leaves the summary to
// SettingKey, which then uses the value type's name, so the limit does not appear in the summary.
// Empty text is not refused here, and several rows use it as their standard value.
SettingKey<QString> textKey(const QString& name, const QString& standard, qsizetype maximumCharacters) {
    // The limit is captured by value because the test is stored in the key and runs long after
    // this function has returned.
    return SettingKey<QString>(name, standard, std::nullopt, [maximumCharacters](const QString& text) {
        return UserCharacters::fits(text, maximumCharacters);
    });
}

// Makes a test that looks at the length alone: a list of exactly maximum elements passes, and
// repeated elements are not noticed. Use idsUnique where two elements must not share an id.
template <typename T> std::function<bool(const QList<T>&)> atMost(qsizetype maximum) {
    return [maximum](const QList<T>& list) { return list.size() <= maximum; };
}

// Only the ids are compared; the elements' other fields may repeat.
template <typename T> std::function<bool(const QList<T>&)> idsUnique(qsizetype maximum) {
    // One repeated id makes the whole list invalid. With ids a, b, a the third element is found in
    // the set and the test fails, so the key yields its standard value rather than the first two
    // elements.
    return [maximum](const QList<T>& list) {
        // Checking the length first keeps the set below from growing past maximum entries, however
        // long the stored list is.
        if (list.size() > maximum)
            return false;
        QSet<QString> ids;
        for (const T& element : list) {
            if (ids.contains(element.id))
                return false;
            ids.insert(element.id);
        }
        // An empty list gets here without entering the loop, so it is valid.
        return true;
    };
}

// Accepts up to 64 column ids without repeats, and an empty list too. The ids are not compared
// with any list of known columns, so an unknown id passes and code that uses the value has to
// expect one.
bool visibleColumnsValid(const QStringList& columns) {
    // A set drops repeats, so the sizes match only when all ids differ: files, notes, files gives
    // 3 in the list but 2 in the set, and the test fails. The length test stands first so that no
    // set is built for an overlong list.
    return columns.size() <= 64 && QSet<QString>(columns.cbegin(), columns.cend()).size() == columns.size();
}

// Accepts up to 16 entries, each of which must be the raw value of a NotesWebApp case. A single
// unknown id fails the whole list, which then reads as the empty standard list. Removing or
// renaming a case therefore also discards the stored lists that mention it. Repeated ids are
// accepted.
bool notesWebAppsValid(const QStringList& apps) {
    return apps.size() <= 16 && std::ranges::all_of(apps, [](const QString& app) {
               return enumFromRawValue<NotesWebApp>(app).has_value();
           });
}

// Accepts up to 500 ids, each non-empty and within the limit of 255. all_of is true for an empty
// list, so a stored empty list stays empty and does not bring the standard apps back. Repeats and
// ids of unknown apps pass as well.
bool sensitiveAppsValid(const QStringList& apps) {
    return apps.size() <= 500 && std::ranges::all_of(apps, [](const QString& app) {
               return !app.isEmpty() && UserCharacters::fits(app, 255);
           });
}

// Accepts up to 200 links, no two of them equal. Here the whole element is compared through its
// own equality and hash, not an id as in idsUnique, so a field added to AllowedAppLink matters to
// this test only if its equality takes it into account.
bool allowedAppLinksValid(const QList<AllowedAppLink>& links) {
    return links.size() <= 200 && QSet<AllowedAppLink>(links.cbegin(), links.cend()).size() == links.size();
}

// Gives the file tabs and the note tabs the same rules: no folders as the standard value, at most
// 32 entries and unique ids. Only the stored name differs, so a change here affects both settings.
SettingKey<QList<FolderReference>> folderTabsKey(const QString& name) {
    // reading() returns a changed copy of the key, so its result must be what is returned. The
    // reader runs before idsUnique, which means the limit of 32 and the uniqueness apply to the
    // elements the reader hands back. If it hands back fewer than were stored, readsWhole()
    // reports false while reads() can still be true.
    return SettingKey<QList<FolderReference>>(name, {}, u"list of folders"_s, idsUnique<FolderReference>(32))
        .reading(&FolderReference::listFromJson);
}

// Shared by the shelf and notes folder keys. It only describes the accepted values to a reader;
// neither key has a validity test, so whatever FolderLocation converts from JSON is accepted.
const QString folderLocationSummary = u"\"standard\" or a folder"_s;

// Builds the one profile in the standard value of the profiles key, which is used when nothing is
// stored or the stored list cannot be read or is invalid.
Profile defaultProfile() {
    Profile profile;
    // This id has to stay equal to the standard value of activeProfile, also "default". If the two
    // differed, the standard settings would name an active profile that is not in the standard
    // list.
    profile.id = u"default"_s;
    profile.name = u"Default"_s;
    profile.screens = ScreenRule::any();
    profile.cycles = true;
    return profile;
}

} // namespace

// Serves both as the standard value of clipboardSensitiveApps and as a list that other code can
// ask for directly. SettingKey returns a standard value without running the validity test on it,
// so entries added here must be kept within the rules of sensitiveAppsValid by hand.
const QStringList& defaultSensitiveApps() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls build nothing.
    static const QStringList apps{
        u"com.1password.1password"_s,   u"com.agilebits.onepassword7"_s, u"com.agilebits.onepassword-osx"_s,
        u"com.apple.Passwords"_s,       u"com.apple.keychainaccess"_s,   u"com.bitwarden.desktop"_s,
        u"org.keepassxc.keepassxc"_s,   u"com.dashlane.Dashlane"_s,      u"com.lastpass.LastPass"_s,
        u"com.enpass.Enpass-Desktop"_s,
    };
    return apps;
}

// Defines one accessor whose key is a function-local static: the language has it built once, on
// the first call, even when several threads arrive together. It also lets one key use another
// accessor or list without depending on initialisation order. The key expression is variadic
// because the preprocessor splits at commas inside braces and template arguments;
// SettingRange<qint64>{0, 3000} would otherwise count as two arguments. Type is a single argument,
// so a type with a bare comma needs an alias. The macro is undefined again after the last row.
#define BRINDLET_SETTING(Type, constant, ...)                                                                \
    const SettingKey<Type>& constant() {                                                                     \
        static const SettingKey<Type> key = __VA_ARGS__;                                                     \
        return key;                                                                                          \
    }

// The quoted name identifies the stored value, so changing it leaves values saved under the old
// name unread, whereas the accessor can be renamed freely. The two may differ: showMenuBarIcon is
// stored as "general.menuBarIcon.show". Range bounds are inclusive and out-of-range numbers are
// not clamped: pointerLeaveDelay keeps a stored 3000, but 3001 reads as the standard 450. Rows
// without a test accept whatever their type converts. Rows with .reading use the element type's
// own list reader in place of the default conversion.
BRINDLET_SETTING(bool, welcomeShown, SettingKey<bool>(u"general.welcomeShown"_s, false))
BRINDLET_SETTING(bool, loginQuestionAsked, SettingKey<bool>(u"general.loginQuestionAsked"_s, false))
BRINDLET_SETTING(bool, loginBarDismissed, SettingKey<bool>(u"general.loginBarDismissed"_s, false))
BRINDLET_SETTING(bool, showMenuBarIcon, SettingKey<bool>(u"general.menuBarIcon.show"_s, true))
BRINDLET_SETTING(bool, openByScrollDown, SettingKey<bool>(u"opening.scrollDown"_s, true))
BRINDLET_SETTING(bool, openByDragToMenuBar, SettingKey<bool>(u"opening.dragToMenuBar"_s, true))
BRINDLET_SETTING(bool, reverseWheelScroll, SettingKey<bool>(u"opening.scrollReversed.wheel"_s, false))
BRINDLET_SETTING(bool, reverseTrackpadScroll, SettingKey<bool>(u"opening.scrollReversed.trackpad"_s, false))
BRINDLET_SETTING(bool, closeOnScrollUp, SettingKey<bool>(u"closing.scrollUp"_s, true))
BRINDLET_SETTING(bool, closeOnPointerLeave, SettingKey<bool>(u"closing.pointerLeaves"_s, true))
BRINDLET_SETTING(qint64, pointerLeaveDelay,
                 SettingKey<qint64>(u"closing.pointerLeaves.delayMs"_s, 450, SettingRange<qint64>{0, 3000}))
BRINDLET_SETTING(bool, closeOnClickOutside, SettingKey<bool>(u"closing.clickOutside"_s, true))
BRINDLET_SETTING(bool, closeOnAppSwitch, SettingKey<bool>(u"closing.appSwitch"_s, true))
BRINDLET_SETTING(PanelStyle, panelStyle, SettingKey<PanelStyle>(u"look.style"_s, PanelStyle::cards))
BRINDLET_SETTING(ColourWash, colourWash, SettingKey<ColourWash>(u"look.wash"_s, ColourWash::blue))
BRINDLET_SETTING(ThemeChoice, theme, SettingKey<ThemeChoice>(u"look.theme"_s, ThemeChoice::automatic))
BRINDLET_SETTING(bool, highContrast, SettingKey<bool>(u"look.highContrast"_s, false))
BRINDLET_SETTING(TextSize, textSize, SettingKey<TextSize>(u"look.textSize"_s, TextSize::standard))
BRINDLET_SETTING(qint64, panelHeight,
                 SettingKey<qint64>(u"panel.height"_s, 0, SettingRange<qint64>{0, 10000}))
BRINDLET_SETTING(QStringList, visibleColumns,
                 SettingKey<QStringList>(u"columns.visible"_s,
                                         {u"files"_s, u"notes"_s, u"clipboard"_s, u"calendar"_s},
                                         u"list of column ids"_s, visibleColumnsValid))
BRINDLET_SETTING(bool, keepMinimumWidth, SettingKey<bool>(u"columns.keepMinimumWidth"_s, true))
BRINDLET_SETTING(qint64, minimumColumnWidth,
                 SettingKey<qint64>(u"columns.minimumWidth"_s, 160, SettingRange<qint64>{120, 240}))
BRINDLET_SETTING(LayoutMode, layoutMode, SettingKey<LayoutMode>(u"layout.mode"_s, LayoutMode::free))
BRINDLET_SETTING(LayoutArrangements, layoutArrangements,
                 SettingKey<LayoutArrangements>(u"layout.arrangements"_s, {},
                                                u"arrangements by column set"_s))
BRINDLET_SETTING(QList<FloatingColumn>, floatingColumns,
                 SettingKey<QList<FloatingColumn>>(u"floating.columns"_s, {}, u"list of floating columns"_s,
                                                   atMost<FloatingColumn>(32)))
BRINDLET_SETTING(FloatingMemory, floatingMemory,
                 SettingKey<FloatingMemory>(u"floating.memory"_s, {},
                                            u"window frames and left arrangements by column"_s))
BRINDLET_SETTING(bool, floatingFade, SettingKey<bool>(u"floating.fade"_s, true))
BRINDLET_SETTING(qint64, floatingFadeOpacity,
                 SettingKey<qint64>(u"floating.fade.opacity"_s, 55, SettingRange<qint64>{10, 90}))
BRINDLET_SETTING(bool, updatesTestChannel, SettingKey<bool>(u"updates.testChannel"_s, false))
BRINDLET_SETTING(FolderLocation, shelfLocation,
                 SettingKey<FolderLocation>(u"files.shelf"_s, FolderLocation::standard(),
                                            folderLocationSummary))
BRINDLET_SETTING(QList<FolderReference>, folderTabs, folderTabsKey(u"files.tabs"_s))
BRINDLET_SETTING(QString, selectedFolderTab, textKey(u"files.selectedTab"_s, u"shelf"_s, 64))
BRINDLET_SETTING(FilesViewMode, filesViewMode,
                 SettingKey<FilesViewMode>(u"files.viewMode"_s, FilesViewMode::icons))
BRINDLET_SETTING(qint64, filesIconSize,
                 SettingKey<qint64>(u"files.iconSize"_s, 64, SettingRange<qint64>{32, 128}))
BRINDLET_SETTING(FileSortKey, filesSortKey, SettingKey<FileSortKey>(u"files.sort.key"_s, FileSortKey::name))
BRINDLET_SETTING(bool, filesSortAscending, SettingKey<bool>(u"files.sort.ascending"_s, true))
BRINDLET_SETTING(bool, filesFoldersOnTop, SettingKey<bool>(u"files.sort.foldersOnTop"_s, true))
BRINDLET_SETTING(FolderTabViews, folderTabViews,
                 SettingKey<FolderTabViews>(u"files.tabViews"_s, {}, u"folder tab id → view"_s))
BRINDLET_SETTING(FolderOpening, filesOpenFolders,
                 SettingKey<FolderOpening>(u"files.openFolders"_s, FolderOpening::inColumn))
BRINDLET_SETTING(FolderLocation, notesLocation,
                 SettingKey<FolderLocation>(u"notes.folder"_s, FolderLocation::standard(),
                                            folderLocationSummary))
BRINDLET_SETTING(QList<FolderReference>, notesFolderTabs, folderTabsKey(u"notes.tabs"_s))
BRINDLET_SETTING(QString, notesFolderTab, textKey(u"notes.folderTab"_s, u"notes"_s, 64))
BRINDLET_SETTING(bool, notesListBesideNote, SettingKey<bool>(u"notes.listBesideNote"_s, true))
BRINDLET_SETTING(qint64, notesListWidth,
                 SettingKey<qint64>(u"notes.listWidth"_s, 240, SettingRange<qint64>{170, 420}))
BRINDLET_SETTING(qint64, notesPreviewLines,
                 SettingKey<qint64>(u"notes.previewLines"_s, 2, SettingRange<qint64>{0, 3}))
BRINDLET_SETTING(bool, notesFormattingBar, SettingKey<bool>(u"notes.formattingBar"_s, true))
BRINDLET_SETTING(bool, notesMoveTickedDown, SettingKey<bool>(u"notes.moveTickedDown"_s, false))
BRINDLET_SETTING(bool, notesCopyMarkdown, SettingKey<bool>(u"notes.copyMarkdown"_s, false))
BRINDLET_SETTING(bool, notesNameFromFirstLine, SettingKey<bool>(u"notes.nameFromFirstLine"_s, false))
BRINDLET_SETTING(QStringList, notesWebApps,
                 SettingKey<QStringList>(u"notes.webApps"_s, {}, u"list of web app ids"_s, notesWebAppsValid))
BRINDLET_SETTING(QString, notesCustomWebApp, textKey(u"notes.customWebApp"_s, u""_s, 2048))
BRINDLET_SETTING(QString, notesSelectedTab, textKey(u"notes.selectedTab"_s, u"notes"_s, 64))
BRINDLET_SETTING(QString, notesOpenNote, textKey(u"notes.openNote"_s, u""_s, 512))
BRINDLET_SETTING(bool, notesPlainMarkdown, SettingKey<bool>(u"notes.plainMarkdown"_s, false))
BRINDLET_SETTING(bool, notesSampleCreated, SettingKey<bool>(u"notes.sampleCreated"_s, false))
BRINDLET_SETTING(QString, notesSampleWritten, textKey(u"notes.sampleWritten"_s, u""_s, 16))
BRINDLET_SETTING(qint64, clipboardHistoryLength,
                 SettingKey<qint64>(u"clipboard.historyLength"_s, 200, SettingRange<qint64>{0, 5000}))
BRINDLET_SETTING(bool, clipboardHideClips, SettingKey<bool>(u"clipboard.hideClips"_s, true))
BRINDLET_SETTING(QStringList, clipboardSensitiveApps,
                 SettingKey<QStringList>(u"clipboard.sensitiveApps"_s, defaultSensitiveApps(),
                                         u"list of app bundle ids"_s, sensitiveAppsValid))
BRINDLET_SETTING(qint64, clipboardMaxTextKB,
                 SettingKey<qint64>(u"clipboard.maxTextKB"_s, 1024, SettingRange<qint64>{1, 51200}))
BRINDLET_SETTING(qint64, clipboardMaxImageMB,
                 SettingKey<qint64>(u"clipboard.maxImageMB"_s, 10, SettingRange<qint64>{1, 200}))
BRINDLET_SETTING(bool, clipboardRemoteAsText, SettingKey<bool>(u"clipboard.remoteAsText"_s, true))
BRINDLET_SETTING(bool, clipboardHistoryWindow, SettingKey<bool>(u"clipboard.historyWindow"_s, true))
BRINDLET_SETTING(bool, clipboardHistoryLetGoPastes,
                 SettingKey<bool>(u"clipboard.historyWindow.letGoPastes"_s, false))
BRINDLET_SETTING(bool, clipboardPastePlain, SettingKey<bool>(u"clipboard.pastePlain"_s, false))
BRINDLET_SETTING(bool, clipboardKeepRepeats, SettingKey<bool>(u"clipboard.keepRepeats"_s, false))
BRINDLET_SETTING(ColorFormat, clipboardColorFormat,
                 SettingKey<ColorFormat>(u"clipboard.colorFormat"_s, ColorFormat::asCopied))
BRINDLET_SETTING(QString, clipboardSelectedTab, textKey(u"clipboard.selectedTab"_s, u"history"_s, 64))
BRINDLET_SETTING(bool, clipboardSampleCreated, SettingKey<bool>(u"clipboard.sampleCreated"_s, false))
BRINDLET_SETTING(QString, clipboardSampleLanguage, textKey(u"clipboard.sampleLanguage"_s, u""_s, 16))
BRINDLET_SETTING(bool, clipboardAccessCardDismissed,
                 SettingKey<bool>(u"clipboard.accessCardDismissed"_s, false))
BRINDLET_SETTING(QStringList, calendarHidden,
                 SettingKey<QStringList>(u"calendar.hidden"_s, {}, u"list of calendar ids"_s,
                                         atMost<QString>(500)))
BRINDLET_SETTING(QList<CalendarSet>, calendarSets,
                 SettingKey<QList<CalendarSet>>(u"calendar.sets"_s, {}, u"list of calendar sets"_s,
                                                idsUnique<CalendarSet>(20))
                     .reading(&CalendarSet::listFromJson))
BRINDLET_SETTING(QString, calendarSet, textKey(u"calendar.set"_s, u"default"_s, 64))
BRINDLET_SETTING(QString, calendarNewEvents, textKey(u"calendar.newEvents"_s, u""_s, 255))
BRINDLET_SETTING(bool, calendarMenuBar, SettingKey<bool>(u"calendar.menuBar"_s, true))
BRINDLET_SETTING(qint64, calendarMenuBarLead,
                 SettingKey<qint64>(u"calendar.menuBar.leadMinutes"_s, 30, SettingRange<qint64>{0, 240}))
BRINDLET_SETTING(bool, calendarMenuBarOnlyCalls, SettingKey<bool>(u"calendar.menuBar.onlyCalls"_s, false))
BRINDLET_SETTING(QStringList, calendarMenuBarCalendars,
                 SettingKey<QStringList>(u"calendar.menuBar.calendars"_s, {}, u"list of calendar ids"_s,
                                         atMost<QString>(500)))
BRINDLET_SETTING(bool, calendarJoinReminder, SettingKey<bool>(u"calendar.joinReminder"_s, true))
BRINDLET_SETTING(QString, calendarOpenWith, textKey(u"calendar.openWith"_s, u""_s, 255))
BRINDLET_SETTING(QList<PageColumn>, pageColumns,
                 SettingKey<QList<PageColumn>>(u"pages.columns"_s, {}, u"list of page columns"_s,
                                               idsUnique<PageColumn>(64))
                     .reading(&PageColumn::listFromJson))
BRINDLET_SETTING(qint64, pagesKeepRunning,
                 SettingKey<qint64>(u"pages.keepRunning"_s, 0, SettingRange<qint64>{0, 40}))
BRINDLET_SETTING(bool, pagesPreload, SettingKey<bool>(u"pages.preload"_s, true))
BRINDLET_SETTING(bool, pagesPauseMediaOnClose, SettingKey<bool>(u"pages.pauseMediaOnClose"_s, true))
BRINDLET_SETTING(QList<AllowedAppLink>, pagesAllowedAppLinks,
                 SettingKey<QList<AllowedAppLink>>(u"pages.allowedAppLinks"_s, {},
                                                   u"list of {site, scheme}"_s, allowedAppLinksValid)
                     .reading(&AllowedAppLink::listFromJson))
BRINDLET_SETTING(QList<Profile>, profiles,
                 SettingKey<QList<Profile>>(u"profiles.list"_s, {defaultProfile()}, u"list of profiles"_s,
                                            idsUnique<Profile>(30))
                     .reading(&Profile::listFromJson))
BRINDLET_SETTING(QString, activeProfile, textKey(u"profiles.active"_s, u"default"_s, 64))
BRINDLET_SETTING(ProfileSharedValues, profilesShared,
                 SettingKey<ProfileSharedValues>(u"profiles.shared"_s, {}, u"setting name → shared value"_s))
BRINDLET_SETTING(bool, profilesByScreenWidth, SettingKey<bool>(u"profiles.byScreenWidth"_s, false))
BRINDLET_SETTING(bool, profilesOnlyFitting, SettingKey<bool>(u"profiles.onlyFitting"_s, true))
BRINDLET_SETTING(ShortcutOverrides, shortcuts,
                 SettingKey<ShortcutOverrides>(u"shortcuts.keys"_s, {}, u"shortcut id → key"_s))
BRINDLET_SETTING(QString, panelShortcutWhenOff, textKey(u"shortcuts.panelWhenOff"_s, u""_s, 64))

#undef BRINDLET_SETTING

const QList<AnySettingKey>& all() {
    // Written by hand, in the order of the rows above. The compiler does not notice a missing
    // entry: the typed accessor would still work, but find() would return null for the name and
    // code that walks all() would pass the setting by. The first call builds each listed key that
    // does not exist yet; each erased key carries copies of its name, summary and tests, with the
    // standard value as JSON.
    static const QList<AnySettingKey> keys{
        welcomeShown().erased(),
        loginQuestionAsked().erased(),
        loginBarDismissed().erased(),
        showMenuBarIcon().erased(),
        openByScrollDown().erased(),
        openByDragToMenuBar().erased(),
        reverseWheelScroll().erased(),
        reverseTrackpadScroll().erased(),
        closeOnScrollUp().erased(),
        closeOnPointerLeave().erased(),
        pointerLeaveDelay().erased(),
        closeOnClickOutside().erased(),
        closeOnAppSwitch().erased(),
        panelStyle().erased(),
        colourWash().erased(),
        theme().erased(),
        highContrast().erased(),
        textSize().erased(),
        panelHeight().erased(),
        visibleColumns().erased(),
        keepMinimumWidth().erased(),
        minimumColumnWidth().erased(),
        layoutMode().erased(),
        layoutArrangements().erased(),
        floatingColumns().erased(),
        floatingMemory().erased(),
        floatingFade().erased(),
        floatingFadeOpacity().erased(),
        updatesTestChannel().erased(),
        shelfLocation().erased(),
        folderTabs().erased(),
        selectedFolderTab().erased(),
        filesViewMode().erased(),
        filesIconSize().erased(),
        filesSortKey().erased(),
        filesSortAscending().erased(),
        filesFoldersOnTop().erased(),
        folderTabViews().erased(),
        filesOpenFolders().erased(),
        notesLocation().erased(),
        notesFolderTabs().erased(),
        notesFolderTab().erased(),
        notesListBesideNote().erased(),
        notesListWidth().erased(),
        notesPreviewLines().erased(),
        notesFormattingBar().erased(),
        notesMoveTickedDown().erased(),
        notesCopyMarkdown().erased(),
        notesNameFromFirstLine().erased(),
        notesWebApps().erased(),
        notesCustomWebApp().erased(),
        notesSelectedTab().erased(),
        notesOpenNote().erased(),
        notesPlainMarkdown().erased(),
        notesSampleCreated().erased(),
        notesSampleWritten().erased(),
        clipboardHistoryLength().erased(),
        clipboardHideClips().erased(),
        clipboardSensitiveApps().erased(),
        clipboardMaxTextKB().erased(),
        clipboardMaxImageMB().erased(),
        clipboardRemoteAsText().erased(),
        clipboardHistoryWindow().erased(),
        clipboardHistoryLetGoPastes().erased(),
        clipboardPastePlain().erased(),
        clipboardKeepRepeats().erased(),
        clipboardColorFormat().erased(),
        clipboardSelectedTab().erased(),
        clipboardSampleCreated().erased(),
        clipboardSampleLanguage().erased(),
        clipboardAccessCardDismissed().erased(),
        calendarHidden().erased(),
        calendarSets().erased(),
        calendarSet().erased(),
        calendarNewEvents().erased(),
        calendarMenuBar().erased(),
        calendarMenuBarLead().erased(),
        calendarMenuBarOnlyCalls().erased(),
        calendarMenuBarCalendars().erased(),
        calendarJoinReminder().erased(),
        calendarOpenWith().erased(),
        pageColumns().erased(),
        pagesKeepRunning().erased(),
        pagesPreload().erased(),
        pagesPauseMediaOnClose().erased(),
        pagesAllowedAppLinks().erased(),
        profiles().erased(),
        activeProfile().erased(),
        profilesShared().erased(),
        profilesByScreenWidth().erased(),
        profilesOnlyFitting().erased(),
        shortcuts().erased(),
        panelShortcutWhenOff().erased(),
    };
    return keys;
}

// Looks a key up by its exact, case-sensitive stored name, not by its accessor: "look.style" finds
// the panelStyle key, while "panelStyle" gives nullptr. The result points into the static list of
// all(), so it stays valid for the rest of the run and the caller must not delete it.
const AnySettingKey* find(QStringView name) {
    // The lambda runs once, on the first lookup, and its result never changes afterwards. The hash
    // stores positions in all() instead of copies of the keys, which is sound because that list is
    // constant too.
    static const QHash<QString, qsizetype> indexes = [] {
        QHash<QString, qsizetype> result;
        // Inserting a name again replaces its earlier position, so if two rows shared a stored
        // name, only the later one could be found. Stored names must therefore be unique across
        // the table.
        for (qsizetype i = 0; i < all().size(); ++i)
            result.insert(all()[i].name(), i);
        return result;
    }();
    // The hash is keyed by QString, so the view is copied into one for the search. constFind
    // leaves the hash unchanged when the name is absent, and the end iterator must be ruled out
    // before it is dereferenced.
    const auto found = indexes.constFind(name.toString());
    return found == indexes.cend() ? nullptr : &all()[*found];
}

} // namespace brindlet::Setting
