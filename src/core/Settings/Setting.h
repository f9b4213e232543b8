/*
 * Declares the typed accessors of the settings table, together with the list of erased keys and
 * the lookup by stored name. Code that knows a setting at compile time calls its accessor and gets
 * a key carrying the value type; code that has only a name goes through find(), whose result works
 * on JSON. A key describes a setting and does not hold its current value: the caller passes the
 * stored JSON to SettingKey::value, which answers with that value or the standard one. The
 * references stay valid until the program ends.
 */
#pragma once

#include "core/Calendar/CalendarSet.h"
#include "core/Clipboard/ColorFormat.h"
#include "core/Columns/FloatingColumn.h"
#include "core/Columns/FloatingMemory.h"
#include "core/Columns/LayoutArrangements.h"
#include "core/Columns/LayoutMode.h"
#include "core/Files/FileSortKey.h"
#include "core/Files/FilesViewMode.h"
#include "core/Files/FolderLocation.h"
#include "core/Files/FolderReference.h"
#include "core/Files/FolderTabViews.h"
#include "core/Look/ColourWash.h"
#include "core/Pages/AllowedAppLink.h"
#include "core/Pages/PageColumn.h"
#include "core/Profiles/Profile.h"
#include "core/Profiles/ProfileSharedValues.h"
#include "core/Settings/AnySettingKey.h"
#include "core/Settings/FolderOpening.h"
#include "core/Settings/PanelStyle.h"
#include "core/Settings/SettingKey.h"
#include "core/Settings/ShortcutOverrides.h"
#include "core/Settings/TextSize.h"
#include "core/Settings/ThemeChoice.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace brindlet {

// The settings table: one key per setting, each built once on first use (thread-safe) and never
// changed. Components read, write and observe settings through these keys.
namespace Setting {

const SettingKey<bool>& welcomeShown();
const SettingKey<bool>& loginQuestionAsked();
const SettingKey<bool>& loginBarDismissed();
const SettingKey<bool>& showMenuBarIcon();
const SettingKey<bool>& openByScrollDown();
const SettingKey<bool>& openByDragToMenuBar();
const SettingKey<bool>& reverseWheelScroll();
const SettingKey<bool>& reverseTrackpadScroll();
const SettingKey<bool>& closeOnScrollUp();
const SettingKey<bool>& closeOnPointerLeave();
// In milliseconds, from 0 to 3000, so no delay at all is a valid choice.
const SettingKey<qint64>& pointerLeaveDelay();
const SettingKey<bool>& closeOnClickOutside();
const SettingKey<bool>& closeOnAppSwitch();
const SettingKey<PanelStyle>& panelStyle();
const SettingKey<ColourWash>& colourWash();
const SettingKey<ThemeChoice>& theme();
const SettingKey<bool>& highContrast();
const SettingKey<TextSize>& textSize();
// The standard value is 0, the lower end of its range of 0 to 10000, so code using it must handle
// a height of zero.
const SettingKey<qint64>& panelHeight();
// At most 64 ids without repeats; an id that matches no column is still valid.
const SettingKey<QStringList>& visibleColumns();
const SettingKey<bool>& keepMinimumWidth();
const SettingKey<qint64>& minimumColumnWidth();
const SettingKey<LayoutMode>& layoutMode();
const SettingKey<LayoutArrangements>& layoutArrangements();
// Limited to 32 entries, but unlike folderTabs it is not tested for repeated ids.
const SettingKey<QList<FloatingColumn>>& floatingColumns();
const SettingKey<FloatingMemory>& floatingMemory();
const SettingKey<bool>& floatingFade();
// Limited to 10 to 90, so a stored 0 or 100 reads as the standard 55.
const SettingKey<qint64>& floatingFadeOpacity();
const SettingKey<bool>& updatesTestChannel();
const SettingKey<FolderLocation>& shelfLocation();
const SettingKey<QList<FolderReference>>& folderTabs();
// Tested for length only, so it can name a tab that is not in folderTabs; the standard "shelf" is
// itself no entry of that list, which starts empty.
const SettingKey<QString>& selectedFolderTab();
const SettingKey<FilesViewMode>& filesViewMode();
const SettingKey<qint64>& filesIconSize();
const SettingKey<FileSortKey>& filesSortKey();
const SettingKey<bool>& filesSortAscending();
const SettingKey<bool>& filesFoldersOnTop();
const SettingKey<FolderTabViews>& folderTabViews();
const SettingKey<FolderOpening>& filesOpenFolders();
const SettingKey<FolderLocation>& notesLocation();
const SettingKey<QList<FolderReference>>& notesFolderTabs();
const SettingKey<QString>& notesFolderTab();
const SettingKey<bool>& notesListBesideNote();
const SettingKey<qint64>& notesListWidth();
const SettingKey<qint64>& notesPreviewLines();
const SettingKey<bool>& notesFormattingBar();
const SettingKey<bool>& notesMoveTickedDown();
const SettingKey<bool>& notesCopyMarkdown();
const SettingKey<bool>& notesNameFromFirstLine();
const SettingKey<QStringList>& notesWebApps();
const SettingKey<QString>& notesCustomWebApp();
const SettingKey<QString>& notesSelectedTab();
const SettingKey<QString>& notesOpenNote();
const SettingKey<bool>& notesPlainMarkdown();
const SettingKey<bool>& notesSampleCreated();
const SettingKey<QString>& notesSampleWritten();
// Zero is valid and is not replaced by the standard 200; the upper bound is 5000.
const SettingKey<qint64>& clipboardHistoryLength();
const SettingKey<bool>& clipboardHideClips();
const SettingKey<QStringList>& clipboardSensitiveApps();
// The lower bound is 1, so zero cannot be used to mean no limit: it reads as the standard 1024.
const SettingKey<qint64>& clipboardMaxTextKB();
const SettingKey<qint64>& clipboardMaxImageMB();
const SettingKey<bool>& clipboardRemoteAsText();
const SettingKey<bool>& clipboardHistoryWindow();
const SettingKey<bool>& clipboardHistoryLetGoPastes();
const SettingKey<bool>& clipboardPastePlain();
const SettingKey<bool>& clipboardKeepRepeats();
const SettingKey<ColorFormat>& clipboardColorFormat();
const SettingKey<QString>& clipboardSelectedTab();
const SettingKey<bool>& clipboardSampleCreated();
const SettingKey<QString>& clipboardSampleLanguage();
const SettingKey<bool>& clipboardAccessCardDismissed();
const SettingKey<QStringList>& calendarHidden();
const SettingKey<QList<CalendarSet>>& calendarSets();
// The standard id is "default" while calendarSets starts empty, so a lookup of this id in that
// list can find nothing.
const SettingKey<QString>& calendarSet();
const SettingKey<QString>& calendarNewEvents();
const SettingKey<bool>& calendarMenuBar();
const SettingKey<qint64>& calendarMenuBarLead();
const SettingKey<bool>& calendarMenuBarOnlyCalls();
const SettingKey<QStringList>& calendarMenuBarCalendars();
const SettingKey<bool>& calendarJoinReminder();
const SettingKey<QString>& calendarOpenWith();
const SettingKey<QList<PageColumn>>& pageColumns();
const SettingKey<qint64>& pagesKeepRunning();
const SettingKey<bool>& pagesPreload();
const SettingKey<bool>& pagesPauseMediaOnClose();
const SettingKey<QList<AllowedAppLink>>& pagesAllowedAppLinks();
// At most 30 profiles with unique ids. The standard list holds one profile, whose id is the
// standard value of activeProfile.
const SettingKey<QList<Profile>>& profiles();
// Only its length is tested, so it may name a profile that is no longer in profiles().
const SettingKey<QString>& activeProfile();
const SettingKey<ProfileSharedValues>& profilesShared();
const SettingKey<bool>& profilesByScreenWidth();
const SettingKey<bool>& profilesOnlyFitting();
// Has no validity test of its own: what ShortcutOverrides converts from JSON is accepted.
const SettingKey<ShortcutOverrides>& shortcuts();
const SettingKey<QString>& panelShortcutWhenOff();

// Every key's erased form, in table order (93 keys).
const QList<AnySettingKey>& all();
// The erased key of that name, or nothing for a name not in the table.
const AnySettingKey* find(QStringView name);

// The standard "clipboard.sensitiveApps": desktop-entry ids of password managers.
const QStringList& defaultSensitiveApps();

} // namespace Setting

} // namespace brindlet
