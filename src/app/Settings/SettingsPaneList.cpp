/*
 * Turns a set of view functions into the fixed, ordered list of panes for the settings window,
 * each with its id, texts, symbol and tint. A pane whose view is empty still gets a function, one
 * that makes a blank form, so callers can call makeContent without checking it. The texts are
 * translated while make runs, so a list already made keeps the language it was made in. The ids
 * are not translated, and SettingsModule uses the same spellings to place the tools' panes.
 */
#include "app/Settings/SettingsPaneList.h"

#include "app/Kit/Settings/SettingsForm.h"

#include <QCoreApplication>

namespace brindlet::SettingsPaneList {

namespace {

// The context must match the one in the QT_TRANSLATE_NOOP marks below, because Qt looks a text up
// by context and source together; with no match the English source is shown. The marks are needed
// since the extraction tool cannot see a literal that arrives through a variable.
QString text(const char* source) {
    return QCoreApplication::translate("SettingsPaneList", source);
}

std::function<QWidget*(SettingsNavigation&)>
orEmpty(const std::function<QWidget*(SettingsNavigation&)>& view) {
    // Returns a copy, so the list does not depend on the Views object after make returns.
    if (view)
        return view;
    // Calling an empty std::function throws, so a missing view is replaced here. For example, when
    // no tool fills views.files, the Files pane is still listed and opens as an empty form.
    return [](SettingsNavigation& navigation) { return new SettingsForm(&navigation); };
}

} // namespace

// A new pane needs an entry here and a member in Views; if a tool supplies it, it also needs a row
// in the table in SettingsModule::paneViews, or the tool's view is dropped and the blank form
// shows.
QList<SettingsPane> make(const Views& views) {
    // The desktop has no named system tints: fixed sRGB colours stand in for them.
    return {
        {QStringLiteral("general"), text(QT_TRANSLATE_NOOP("SettingsPaneList", "General")),
         QStringLiteral("gearshape"), QColor::fromRgbF(0.36f, 0.45f, 0.6f),
         text(QT_TRANSLATE_NOOP("SettingsPaneList",
                                "How the panel opens, closes and looks, and how Brindlet starts.")),
         orEmpty(views.general)},
        {QStringLiteral("profiles"), text(QT_TRANSLATE_NOOP("SettingsPaneList", "Profiles")),
         QStringLiteral("person.2"), QColor(0xAF, 0x52, 0xDE),
         text(QT_TRANSLATE_NOOP("SettingsPaneList",
                                "Arrangements of the panel to switch between, by hand or by screen.")),
         orEmpty(views.profiles)},
        {QStringLiteral("files"), text(QT_TRANSLATE_NOOP("SettingsPaneList", "Files")),
         QStringLiteral("folder"), QColor(0x00, 0x7A, 0xFF),
         text(QT_TRANSLATE_NOOP("SettingsPaneList", "Your files, and the folders you keep at hand as tabs.")),
         orEmpty(views.files)},
        {QStringLiteral("notes"), text(QT_TRANSLATE_NOOP("SettingsPaneList", "Notes")),
         QStringLiteral("note.text"), QColor(0xFF, 0xCC, 0x00),
         text(QT_TRANSLATE_NOOP("SettingsPaneList",
                                "Where your notes live, and how the list and the editor behave.")),
         orEmpty(views.notes)},
        {QStringLiteral("clipboard"), text(QT_TRANSLATE_NOOP("SettingsPaneList", "Clipboard")),
         QStringLiteral("doc.on.clipboard"), QColor(0x30, 0xB0, 0xC7),
         text(QT_TRANSLATE_NOOP("SettingsPaneList",
                                "What the history keeps, for how long, and what it never keeps.")),
         orEmpty(views.clipboard)},
        {QStringLiteral("calendar"), text(QT_TRANSLATE_NOOP("SettingsPaneList", "Calendar")),
         QStringLiteral("calendar"), QColor(0xFF, 0x3B, 0x30),
         text(QT_TRANSLATE_NOOP("SettingsPaneList",
                                "Which calendars show, the next meeting in the tray, and reminders.")),
         orEmpty(views.calendar)},
        {QStringLiteral("pages"), text(QT_TRANSLATE_NOOP("SettingsPaneList", "Pages")),
         QStringLiteral("globe"), QColor(0x34, 0xC7, 0x59),
         text(QT_TRANSLATE_NOOP("SettingsPaneList",
                                "Web pages as tools, and how many keep running in the background.")),
         orEmpty(views.pages)},
        {QStringLiteral("shortcuts"), text(QT_TRANSLATE_NOOP("SettingsPaneList", "Shortcuts")),
         QStringLiteral("keyboard"), QColor(0xFF, 0x95, 0x00),
         text(
             QT_TRANSLATE_NOOP("SettingsPaneList", "Every key Brindlet listens to. Click one to change it.")),
         orEmpty(views.shortcuts)},
    };
}

} // namespace brindlet::SettingsPaneList
