<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AlertChoices</name>
    <message>
        <source>Custom</source>
        <extracomment>Event alert: a time the menu has no choice for</extracomment>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>On the Day (%1)</source>
        <extracomment>All-day event alert: on the day, at a time (On the Day (09:00))</extracomment>
        <translation>Am Tag (%1)</translation>
    </message>
    <message>
        <source>1 Week Before (%1)</source>
        <extracomment>All-day event alert: a week before, at a time (1 Week Before (09:00))</extracomment>
        <translation>1 Woche vorher (%1)</translation>
    </message>
    <message>
        <source>At Time of Event</source>
        <extracomment>Event alert: when the event starts</extracomment>
        <translation>Zum Beginn</translation>
    </message>
    <message numerus="yes">
        <source>%n Days Before</source>
        <extracomment>Event alert or early reminder: days before (2 Days Before)</extracomment>
        <translation>
            <numerusform>%n Tag vorher</numerusform>
            <numerusform>%n Tage vorher</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Days After</source>
        <extracomment>Event alert: days after the start (2 Days After)</extracomment>
        <translation>
            <numerusform>%n Tag danach</numerusform>
            <numerusform>%n Tage danach</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Hours Before</source>
        <extracomment>Event alert or early reminder: hours before (2 Hours Before)</extracomment>
        <translation>
            <numerusform>%n Stunde vorher</numerusform>
            <numerusform>%n Stunden vorher</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Hours After</source>
        <extracomment>Event alert: hours after the start (2 Hours After)</extracomment>
        <translation>
            <numerusform>%n Stunde danach</numerusform>
            <numerusform>%n Stunden danach</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Minutes Before</source>
        <extracomment>Event alert or early reminder: minutes before (15 Minutes Before)</extracomment>
        <translation>
            <numerusform>%n Minute vorher</numerusform>
            <numerusform>%n Minuten vorher</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Minutes After</source>
        <extracomment>Event alert: minutes after the start (10 Minutes After)</extracomment>
        <translation>
            <numerusform>%n Minute danach</numerusform>
            <numerusform>%n Minuten danach</numerusform>
        </translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>Event alert or early reminder: none</extracomment>
        <translation>Keine</translation>
    </message>
</context>
<context>
    <name>AppController</name>
    <message>
        <source>A save was stopped before it ended: %1</source>
        <translation>Ein Speichervorgang wurde vor dem Ende abgebrochen: %1</translation>
    </message>
</context>
<context>
    <name>AppRelauncher</name>
    <message>
        <source>Brindlet could not restart</source>
        <translation>Brindlet konnte nicht neu gestartet werden</translation>
    </message>
    <message>
        <source>Quit Brindlet and open it again.</source>
        <translation>Beenden Sie Brindlet und öffnen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>ArchiveListing</name>
    <message>
        <source>The update&apos;s list of files cannot be read.</source>
        <translation>Die Dateiliste der Aktualisierung kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The update holds a file outside its folder: %1</source>
        <translation>Die Aktualisierung enthält eine Datei außerhalb ihres Ordners: %1</translation>
    </message>
    <message>
        <source>The update holds something other than files and folders: %1</source>
        <translation>Die Aktualisierung enthält etwas anderes als Dateien und Ordner: %1</translation>
    </message>
    <message>
        <source>The update holds a link that leads outside its folder: %1</source>
        <translation>Die Aktualisierung enthält einen Verweis, der aus ihrem Ordner hinausführt: %1</translation>
    </message>
</context>
<context>
    <name>BrindletApplication</name>
    <message>
        <source>Brindlet: a panel that drops down from the top of the screen with your files, notes, clipboard history, calendar and web pages.</source>
        <translation>Brindlet: ein Panel, das vom oberen Bildschirmrand herunterklappt, mit Ihren Dateien, Notizen, dem Zwischenablageverlauf, Ihrem Kalender und Webseiten.</translation>
    </message>
    <message>
        <source>Start once the copy with this process id has ended (a restart).</source>
        <translation>Erst starten, wenn die Instanz mit dieser Prozess-ID beendet ist (bei einem Neustart).</translation>
    </message>
    <message>
        <source>Run with in-memory services.</source>
        <translation>Mit Diensten im Arbeitsspeicher ausführen.</translation>
    </message>
    <message>
        <source>Start with an empty data folder.</source>
        <translation>Mit leerem Datenordner starten.</translation>
    </message>
    <message>
        <source>Start as someone new to Brindlet.</source>
        <translation>Starten, als würde Brindlet zum ersten Mal benutzt.</translation>
    </message>
    <message>
        <source>brindlet: unknown option %1 ignored</source>
        <translation>brindlet: unbekannte Option %1 übergangen</translation>
    </message>
    <message>
        <source>Answer a test program on a local socket.</source>
        <translation>Einem Testprogramm über einen lokalen Socket antworten.</translation>
    </message>
</context>
<context>
    <name>ClipStore</name>
    <message>
        <source>&quot;%1&quot; is not a valid attachment name.</source>
        <extracomment>Why the clipboard history was not saved; %1 is a file name</extracomment>
        <translation>„%1“ ist kein gültiger Name für einen Anhang.</translation>
    </message>
    <message>
        <source>The clipboard history could not be written as text.</source>
        <translation>Der Zwischenablage-Verlauf konnte nicht als Text geschrieben werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written: %2</source>
        <extracomment>%1 is a file name, %2 the system&apos;s reason</extracomment>
        <translation>„%1“ konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be removed: %2</source>
        <extracomment>%1 is a file name, %2 the system&apos;s reason</extracomment>
        <translation>„%1“ konnte nicht entfernt werden: %2</translation>
    </message>
</context>
<context>
    <name>ClipboardController</name>
    <message>
        <source>Capture is off on this desktop</source>
        <extracomment>Clipboard column: the desktop (native Wayland) shows no other application&apos;s copies</extracomment>
        <translation>Auf diesem Desktop wird nichts aufgenommen</translation>
    </message>
    <message>
        <source>Paused</source>
        <extracomment>Clipboard header pill: keeping copies is paused</extracomment>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>Keeping</source>
        <extracomment>Clipboard header pill: copies are being kept</extracomment>
        <translation>Sammelt</translation>
    </message>
    <message>
        <source>1 clip</source>
        <extracomment>The clipboard history holds one clip</extracomment>
        <translation>1 Clip</translation>
    </message>
    <message>
        <source>%1 clips</source>
        <translation>%1 Clips</translation>
    </message>
</context>
<context>
    <name>ClipboardReader</name>
    <message>
        <source>Image %1 × %2</source>
        <extracomment>The text of an image clip: its size in pixels</extracomment>
        <translation>Bild %1 × %2</translation>
    </message>
    <message>
        <source>Image</source>
        <extracomment>The text of an image clip whose size is unknown</extracomment>
        <translation>Bild</translation>
    </message>
</context>
<context>
    <name>ClipboardService</name>
    <message>
        <source>Star a clip to keep it here: favorites stay when the history is cleared. Click one to copy it, or pick it with %1. Right-click to name or delete one.</source>
        <extracomment>The sample favorite made on first launch; the value is the history window’s shortcut, such as Ctrl+Alt+V</extracomment>
        <translation>Markieren Sie einen Clip mit einem Stern, um ihn hier zu behalten: Favoriten bleiben, wenn der Verlauf gelöscht wird. Klicken Sie auf einen, um ihn zu kopieren, oder wählen Sie ihn mit %1. Mit einem Rechtsklick benennen oder löschen Sie einen.</translation>
    </message>
    <message>
        <source>Star a clip to keep it here: favorites stay when the history is cleared. Click one to copy it, or pick it in the history window. Right-click to name or delete one.</source>
        <extracomment>The sample favorite made on first launch, when the history window has no shortcut</extracomment>
        <translation>Markieren Sie einen Clip mit einem Stern, um ihn hier zu behalten: Favoriten bleiben, wenn der Verlauf gelöscht wird. Klicken Sie auf einen, um ihn zu kopieren, oder wählen Sie ihn im Verlaufsfenster. Mit einem Rechtsklick benennen oder löschen Sie einen.</translation>
    </message>
    <message>
        <source>Your favorites</source>
        <extracomment>The name of the sample favorite made on first launch</extracomment>
        <translation>Ihre Favoriten</translation>
    </message>
</context>
<context>
    <name>ClockTime</name>
    <message>
        <source>%1 min</source>
        <extracomment>A length of time in minutes, abbreviated (45 min)</extracomment>
        <translation>%1 Min.</translation>
    </message>
    <message>
        <source>%1 h</source>
        <extracomment>A length of time in hours, abbreviated (2 h)</extracomment>
        <translation>%1 Std.</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <extracomment>A length of time in hours and minutes, abbreviated (1 h 30 min)</extracomment>
        <translation>%1 Std. %2 Min.</translation>
    </message>
</context>
<context>
    <name>ColorFormat</name>
    <message>
        <source>As Copied</source>
        <extracomment>Clipboard: a color pastes the way it was copied</extracomment>
        <translation>Wie kopiert</translation>
    </message>
</context>
<context>
    <name>ColumnDragger</name>
    <message>
        <source>No room here: drop it above or below a tool</source>
        <translation>Hier ist kein Platz: über oder unter einem Werkzeug ablegen</translation>
    </message>
    <message>
        <source>Show %1 here</source>
        <extracomment>While dragging a tool, like Notes, over the panel</extracomment>
        <translation>%1 hier anzeigen</translation>
    </message>
</context>
<context>
    <name>ColumnInfo</name>
    <message>
        <source>Files</source>
        <extracomment>The name of the Files tool</extracomment>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Files: show or hide</source>
        <translation>Dateien: ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Notes</source>
        <extracomment>The name of the Notes tool</extracomment>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Notes: show or hide</source>
        <translation>Notizen: ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <extracomment>The name of the Clipboard tool</extracomment>
        <translation>Zwischenablage</translation>
    </message>
    <message>
        <source>Clipboard: show or hide</source>
        <translation>Zwischenablage: ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Calendar</source>
        <extracomment>The name of the Calendar tool</extracomment>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Calendar: show or hide</source>
        <translation>Kalender: ein- oder ausblenden</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>OK</source>
        <extracomment>The only button of an alert that names no buttons</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>FakeCalendarSource</name>
    <message>
        <source>The event is gone.</source>
        <extracomment>Calendar: error on saving, moving, duplicating or deleting an event that was deleted or moved elsewhere</extracomment>
        <translation>Der Termin ist nicht mehr da.</translation>
    </message>
</context>
<context>
    <name>FileNames</name>
    <message>
        <source>%1 copy</source>
        <extracomment>Names a duplicate in the same folder, as file managers do; a number is added when the name is taken</extracomment>
        <translation>%1 Kopie</translation>
    </message>
    <message>
        <source>A name can’t be empty.</source>
        <translation>Ein Name darf nicht leer sein.</translation>
    </message>
    <message>
        <source>That name is reserved by the system.</source>
        <translation>Dieser Name ist für das System reserviert.</translation>
    </message>
    <message>
        <source>A name can’t contain “/”.</source>
        <translation>Ein Name darf kein „/“ enthalten.</translation>
    </message>
    <message>
        <source>A name can’t contain “:”.</source>
        <translation>Ein Name darf kein „:“ enthalten.</translation>
    </message>
    <message>
        <source>Names that begin with a dot are hidden and reserved for the system.</source>
        <translation>Namen, die mit einem Punkt beginnen, sind unsichtbar und für das System reserviert.</translation>
    </message>
    <message>
        <source>That name is too long.</source>
        <translation>Dieser Name ist zu lang.</translation>
    </message>
</context>
<context>
    <name>FileOperationError</name>
    <message>
        <source>“%1” could not be changed: %2</source>
        <extracomment>Files: an error; the first value is a file name, the second why (often the system’s own message)</extracomment>
        <translation>„%1“ konnte nicht geändert werden: %2</translation>
    </message>
    <message>
        <source>Can’t undo: “%1” is in the way.</source>
        <extracomment>Files: undo would put an item back where another one now has its name</extracomment>
        <translation>Widerrufen nicht möglich: „%1“ ist im Weg.</translation>
    </message>
    <message>
        <source>it could not be moved to the Trash</source>
        <extracomment>Files: why an item could not be changed; follows “could not be changed:”</extracomment>
        <translation>es konnte nicht in den Papierkorb gelegt werden</translation>
    </message>
    <message>
        <source>it holds “%1”</source>
        <extracomment>Files: why a folder could not be replaced (it contains the item being moved); follows “could not be changed:”</extracomment>
        <translation>es enthält „%1“</translation>
    </message>
</context>
<context>
    <name>FileSortKey</name>
    <message>
        <source>Name</source>
        <extracomment>Files: sort by name</extracomment>
        <translation>Name</translation>
    </message>
    <message>
        <source>Kind</source>
        <extracomment>Files: sort by the kind of file</extracomment>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <extracomment>Files: sort by the date a file was last changed</extracomment>
        <translation>Änderungsdatum</translation>
    </message>
    <message>
        <source>Date Added</source>
        <extracomment>Files: sort by the date a file was put in its folder</extracomment>
        <translation>Hinzugefügt am</translation>
    </message>
    <message>
        <source>Size</source>
        <extracomment>Files: sort by file size</extracomment>
        <translation>Größe</translation>
    </message>
</context>
<context>
    <name>HeaderTabStrip</name>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Choose a folder</source>
        <translation>Ordner auswählen</translation>
    </message>
</context>
<context>
    <name>JSONValue</name>
    <message>
        <source>Not a JSON value</source>
        <translation>Kein JSON-Wert</translation>
    </message>
    <message>
        <source>A number is too large</source>
        <translation>Eine Zahl ist zu groß</translation>
    </message>
    <message>
        <source>The JSON text is nested too deeply</source>
        <translation>Der JSON-Text ist zu tief verschachtelt</translation>
    </message>
    <message>
        <source>A number is not finite</source>
        <translation>Eine Zahl ist nicht endlich</translation>
    </message>
</context>
<context>
    <name>MarkdownTable</name>
    <message>
        <source>Column %1</source>
        <extracomment>Notes: the heading of a new table’s column, with its number</extracomment>
        <translation>Spalte %1</translation>
    </message>
</context>
<context>
    <name>MeetingStatus</name>
    <message>
        <source>Meeting</source>
        <extracomment>Menu bar: the name of an event without a title</extracomment>
        <translation>Besprechung</translation>
    </message>
    <message>
        <source>%1 · %2 left</source>
        <extracomment>Menu bar: a running event and how long it still takes (Review · 25 min left)</extracomment>
        <translation>%1 · noch %2</translation>
    </message>
    <message>
        <source>%1 now</source>
        <extracomment>Menu bar: an event that starts now (Standup now)</extracomment>
        <translation>%1 jetzt</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <extracomment>Menu bar: an event and how soon it starts (Standup in 12 min)</extracomment>
        <translation>%1 in %2</translation>
    </message>
</context>
<context>
    <name>NotesWebApp</name>
    <message>
        <source>iCloud Notes</source>
        <extracomment>Apple&apos;s Notes on the iCloud web site; use Apple&apos;s own name for its Notes app.</extracomment>
        <translation>iCloud-Notizen</translation>
    </message>
    <message>
        <source>iCloud Reminders</source>
        <extracomment>Apple&apos;s Reminders on the iCloud web site; use Apple&apos;s own name for its Reminders app.</extracomment>
        <translation>iCloud-Erinnerungen</translation>
    </message>
    <message>
        <source>Custom</source>
        <extracomment>A notes web app at an address of your own</extracomment>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Reminders</source>
        <extracomment>Tab name for Apple&apos;s Reminders on the iCloud web site; use Apple&apos;s own name for the app.</extracomment>
        <translation>Erinnerungen</translation>
    </message>
</context>
<context>
    <name>PageColumn</name>
    <message>
        <source>Page</source>
        <extracomment>Title of a page column without pages</extracomment>
        <translation>Seite</translation>
    </message>
</context>
<context>
    <name>Profile</name>
    <message>
        <source>Default</source>
        <extracomment>The name of the standard profile until the user gives it another name</extracomment>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>ProfileMenu</name>
    <message>
        <source>Rename…</source>
        <extracomment>A menu item that renames the profile</extracomment>
        <translation>Umbenennen…</translation>
    </message>
    <message>
        <source>Screens</source>
        <extracomment>The screens a profile is for</extracomment>
        <translation>Bildschirme</translation>
    </message>
    <message>
        <source>Any Screen</source>
        <extracomment>The profile is for every screen</extracomment>
        <translation>Jeder Bildschirm</translation>
    </message>
    <message>
        <source>Screens from %1 pt Wide</source>
        <extracomment>A width in points</extracomment>
        <translation>Bildschirme ab %1 pt Breite</translation>
    </message>
    <message>
        <source>Screens up to %1 pt Wide</source>
        <extracomment>A width in points</extracomment>
        <translation>Bildschirme bis %1 pt Breite</translation>
    </message>
    <message>
        <source>Include in %1</source>
        <extracomment>The keys that go to the next profile, or the name Next Profile</extracomment>
        <translation>In %1 einbeziehen</translation>
    </message>
    <message>
        <source>Next Profile</source>
        <translation>Nächstes Profil</translation>
    </message>
    <message>
        <source>Reset to the Standard Panel</source>
        <translation>Auf das Standard-Panel zurücksetzen</translation>
    </message>
    <message>
        <source>Delete Profile</source>
        <translation>Profil löschen</translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Meta</source>
        <translation>Meta</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Herunter</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>PgUp</source>
        <translation>Bild aufwärts</translation>
    </message>
    <message>
        <source>PgDown</source>
        <translation>Bild abwärts</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Umschalt</translation>
    </message>
</context>
<context>
    <name>ReminderPriority</name>
    <message>
        <source>None</source>
        <extracomment>Reminder priority: none</extracomment>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Low</source>
        <extracomment>Reminder priority</extracomment>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Medium</source>
        <extracomment>Reminder priority</extracomment>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>High</source>
        <extracomment>Reminder priority</extracomment>
        <translation>Hoch</translation>
    </message>
</context>
<context>
    <name>RepeatRule</name>
    <message>
        <source>Never</source>
        <extracomment>Event or reminder repeat: does not repeat</extracomment>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Every Day</source>
        <extracomment>Event or reminder repeat</extracomment>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Every Weekday</source>
        <extracomment>Event or reminder repeat: Monday to Friday</extracomment>
        <translation>An Werktagen</translation>
    </message>
    <message>
        <source>Every Week</source>
        <extracomment>Event or reminder repeat</extracomment>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Every 2 Weeks</source>
        <extracomment>Event or reminder repeat</extracomment>
        <translation>Alle 2 Wochen</translation>
    </message>
    <message>
        <source>Every Month</source>
        <extracomment>Event or reminder repeat</extracomment>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Every Year</source>
        <extracomment>Event or reminder repeat</extracomment>
        <translation>Jährlich</translation>
    </message>
</context>
<context>
    <name>ScriptCommand</name>
    <message>
        <source>Brindlet is still starting. Try again in a moment.</source>
        <extracomment>Scripting command: the error a script gets while the app starts</extracomment>
        <translation>Brindlet wird noch gestartet. Versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>Notes is not shown in this profile.</source>
        <extracomment>Scripting command: the error a script gets when it searches notes and the Notes tool is not in the panel</extracomment>
        <translation>Notizen ist in diesem Profil nicht eingeblendet.</translation>
    </message>
    <message>
        <source>There is no profile named “%1”.</source>
        <extracomment>Scripting command: the error a script gets for an unknown profile</extracomment>
        <translation>Es gibt kein Profil namens „%1“.</translation>
    </message>
    <message>
        <source>There is no meeting to join right now.</source>
        <extracomment>Scripting command: the error a script gets when no meeting with a link is shown in the tray menu</extracomment>
        <translation>Gerade gibt es keine Besprechung, an der Sie teilnehmen können.</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>The settings could not be saved because a value cannot be written as text.</source>
        <extracomment>Why the settings were not saved</extracomment>
        <translation>Die Einstellungen konnten nicht gespeichert werden, weil sich ein Wert nicht als Text schreiben lässt.</translation>
    </message>
    <message>
        <source>The settings folder could not be made: %1</source>
        <extracomment>Why the settings were not saved, then the system&apos;s reason</extracomment>
        <translation>Der Einstellungsordner konnte nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>The settings file could not be written: %1</source>
        <extracomment>Why the settings were not saved, then the system&apos;s reason</extracomment>
        <translation>Die Einstellungsdatei konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>A setting that could not be used could not be kept aside, so settings are not saved: %1</source>
        <extracomment>Why the settings were not saved, then the system&apos;s reason</extracomment>
        <translation>Eine unbrauchbare Einstellung konnte nicht beiseitegelegt werden, daher werden die Einstellungen nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Settings folder unavailable: </source>
        <translation>Einstellungsordner nicht verfügbar: </translation>
    </message>
    <message>
        <source>not a regular file</source>
        <extracomment>Why the settings file could not be read</extracomment>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>too large (%1 bytes)</source>
        <extracomment>Why the settings file was not used</extracomment>
        <translation>zu groß (%1 Byte)</translation>
    </message>
    <message>
        <source>too large (%1 bytes); could not be set aside, so settings are not saved</source>
        <extracomment>Why the settings file was not used</extracomment>
        <translation>zu groß (%1 Byte); konnte nicht beiseitegelegt werden, daher werden die Einstellungen nicht gespeichert</translation>
    </message>
    <message>
        <source>unreadable: %1</source>
        <extracomment>Why the settings file was not used, then the system&apos;s reason</extracomment>
        <translation>nicht lesbar: %1</translation>
    </message>
    <message>
        <source>unreadable: %1; could not be set aside, so settings are not saved</source>
        <extracomment>Why the settings file was not used, then the system&apos;s reason</extracomment>
        <translation>nicht lesbar: %1; konnte nicht beiseitegelegt werden, daher werden die Einstellungen nicht gespeichert</translation>
    </message>
    <message>
        <source>not a settings file (%1)</source>
        <extracomment>Why the settings file was not used, then a technical reason</extracomment>
        <translation>keine Einstellungsdatei (%1)</translation>
    </message>
    <message>
        <source>not a settings file (%1); could not be set aside, so settings are not saved</source>
        <extracomment>Why the settings file was not used, then a technical reason</extracomment>
        <translation>keine Einstellungsdatei (%1); konnte nicht beiseitegelegt werden, daher werden die Einstellungen nicht gespeichert</translation>
    </message>
    <message>
        <source>a value cannot be written as text</source>
        <translation>ein Wert lässt sich nicht als Text schreiben</translation>
    </message>
</context>
<context>
    <name>ShortcutRules</name>
    <message>
        <source>Shortcuts outside Files need %1, %2 or %3.</source>
        <translation>Tastenkürzel außerhalb von Dateien benötigen %1, %2 oder %3.</translation>
    </message>
    <message>
        <source>%1 belongs to the Edit menu.</source>
        <extracomment>A shortcut&apos;s keys, like Ctrl+C</extracomment>
        <translation>%1 gehört zum Menü „Bearbeiten“.</translation>
    </message>
    <message>
        <source>%1 is already used for “%2”.</source>
        <extracomment>A shortcut&apos;s keys, then the name of the shortcut that has them</extracomment>
        <translation>%1 wird bereits für „%2“ verwendet.</translation>
    </message>
</context>
<context>
    <name>TerminationSaveCoordinator</name>
    <message>
        <source>A save was stopped before it ended.</source>
        <translation>Ein Speichervorgang wurde vor dem Ende abgebrochen.</translation>
    </message>
</context>
<context>
    <name>UnavailableCalendarSource</name>
    <message>
        <source>No calendar store is available.</source>
        <extracomment>Calendar: error when no calendar store can be reached</extracomment>
        <translation>Kein Kalenderspeicher verfügbar.</translation>
    </message>
</context>
<context>
    <name>Updates</name>
    <message>
        <source>Brindlet Dev does not update itself: it is rebuilt from the source.</source>
        <translation>Brindlet Dev aktualisiert sich nicht selbst: Es wird aus dem Quelltext neu gebaut.</translation>
    </message>
    <message>
        <source>Brindlet New does not update itself: it is rebuilt from the source.</source>
        <translation>Brindlet New aktualisiert sich nicht selbst: Es wird aus dem Quelltext neu gebaut.</translation>
    </message>
    <message>
        <source>Test copies do not update.</source>
        <translation>Testkopien werden nicht aktualisiert.</translation>
    </message>
    <message>
        <source>No updates here</source>
        <translation>Keine Aktualisierungen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>This copy of Brindlet cannot update itself. Download the newest version from %1.</source>
        <translation>Diese Kopie von Brindlet kann sich nicht selbst aktualisieren. Laden Sie die neueste Version von %1 herunter.</translation>
    </message>
    <message>
        <source>Open %1</source>
        <extracomment>Button: opens the website</extracomment>
        <translation>%1 öffnen</translation>
    </message>
</context>
<context>
    <name>ZipWriter</name>
    <message>
        <source>“%1” could not be made</source>
        <extracomment>Files: why compressing failed, after a colon; the value is the archive’s name</extracomment>
        <translation>„%1“ konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>“%1” could not be read</source>
        <extracomment>Files: why compressing failed, after a colon; the value is a file’s name</extracomment>
        <translation>„%1“ konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>a file grew past 4 GB while it was compressed</source>
        <extracomment>Files: why compressing failed, after a colon</extracomment>
        <translation>eine Datei wurde beim Komprimieren größer als 4 GB</translation>
    </message>
    <message>
        <source>compressing was stopped</source>
        <extracomment>Files: why compressing ended, after a colon</extracomment>
        <translation>das Komprimieren wurde abgebrochen</translation>
    </message>
    <message>
        <source>compressing failed</source>
        <extracomment>Files: why compressing failed, after a colon</extracomment>
        <translation>das Komprimieren ist fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>brindlet::AppController</name>
    <message>
        <source>Page</source>
        <extracomment>A web page column with no name</extracomment>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <extracomment>About window: the version, then the build number</extracomment>
        <translation>Version %1 (%2)</translation>
    </message>
    <message>
        <source>About Brindlet</source>
        <translation>Über Brindlet</translation>
    </message>
</context>
<context>
    <name>brindlet::AppDelegate</name>
    <message>
        <source>Your changes could not be saved.</source>
        <translation>Ihre Änderungen konnten nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>If you quit anyway, the changes that could not be saved are lost.</source>
        <translation>Wenn Sie trotzdem beenden, gehen die nicht gespeicherten Änderungen verloren.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Quit Anyway</source>
        <extracomment>Button: quits although changes could not be saved</extracomment>
        <translation>Trotzdem beenden</translation>
    </message>
</context>
<context>
    <name>brindlet::AppMenu</name>
    <message>
        <source>Open Panel</source>
        <translation>Panel öffnen</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>About Brindlet</source>
        <translation>Über Brindlet</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Aktualisierungen suchen …</translation>
    </message>
    <message>
        <source>Send Feedback…</source>
        <translation>Rückmeldung senden …</translation>
    </message>
    <message>
        <source>Quit Brindlet</source>
        <translation>Brindlet beenden</translation>
    </message>
    <message>
        <source>Close Panel</source>
        <translation>Panel schließen</translation>
    </message>
    <message>
        <source>Pages</source>
        <extracomment>Menu: the web page columns</extracomment>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Meeting</source>
        <extracomment>A meeting with no title</extracomment>
        <translation>Besprechung</translation>
    </message>
    <message>
        <source>Join “%1”</source>
        <extracomment>Menu: joins the meeting&apos;s call</extracomment>
        <translation>„%1“ beitreten</translation>
    </message>
    <message>
        <source>Hide “%1”</source>
        <extracomment>Menu: takes the meeting&apos;s title out of the menu bar</extracomment>
        <translation>„%1“ ausblenden</translation>
    </message>
</context>
<context>
    <name>brindlet::BackToTopButton</name>
    <message>
        <source>Back to the top</source>
        <extracomment>Tooltip of the round button that scrolls a list back to its top.</extracomment>
        <translation>Zurück zum Anfang</translation>
    </message>
</context>
<context>
    <name>brindlet::ColumnCardView</name>
    <message>
        <source>Close %1. Turn it on again from its icon in the sidebar.</source>
        <extracomment>The name of a tool, like Notes</extracomment>
        <translation>%1 schließen. Über das Symbol in der Seitenleiste wieder einschalten.</translation>
    </message>
    <message>
        <source>Dock in Panel</source>
        <extracomment>Moves a floating tool back into the panel</extracomment>
        <translation>Im Panel andocken</translation>
    </message>
    <message>
        <source>Float</source>
        <extracomment>Moves a tool out of the panel into a window of its own</extracomment>
        <translation>Abdocken</translation>
    </message>
</context>
<context>
    <name>brindlet::ColumnHeaderView</name>
    <message>
        <source>Dock in Panel</source>
        <extracomment>Moves a floating tool back into the panel</extracomment>
        <translation>Im Panel andocken</translation>
    </message>
    <message>
        <source>Float</source>
        <extracomment>Moves a tool out of the panel into a window of its own</extracomment>
        <translation>Abdocken</translation>
    </message>
    <message>
        <source>Close %1</source>
        <extracomment>Accessibility: closes the tool, like Notes</extracomment>
        <translation>%1 schließen</translation>
    </message>
    <message>
        <source>Back in the panel, where it was</source>
        <translation>Zurück ins Panel, an den alten Platz</translation>
    </message>
    <message>
        <source>Float in a window of its own</source>
        <translation>In einem eigenen Fenster anzeigen</translation>
    </message>
    <message>
        <source>More</source>
        <extracomment>The ⋯ button in a tool&apos;s header</extracomment>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Close</source>
        <extracomment>Menu: closes the tool</extracomment>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>brindlet::ColumnsContainerView</name>
    <message>
        <source>Tools</source>
        <extracomment>Accessibility: the tools in the panel, like Files and Notes</extracomment>
        <translation>Werkzeuge</translation>
    </message>
</context>
<context>
    <name>brindlet::ColumnsController</name>
    <message>
        <source>%1 is waiting: there is no room for it on this screen. Close another tool to make room, or click again to turn %1 off.</source>
        <extracomment>The name of a tool, like Notes, twice</extracomment>
        <translation>%1 wartet: Auf diesem Bildschirm ist kein Platz dafür. Schließen Sie ein anderes Werkzeug, um Platz zu schaffen, oder klicken Sie erneut, um %1 auszuschalten.</translation>
    </message>
    <message>
        <source>No room for %1. Close another tool to make room.</source>
        <extracomment>The name of a tool, like Notes</extracomment>
        <translation>Kein Platz für %1. Schließen Sie ein anderes Werkzeug, um Platz zu schaffen.</translation>
    </message>
    <message>
        <source>%1 is the only tool. Turn on another one first.</source>
        <extracomment>The name of a tool, like Notes</extracomment>
        <translation>%1 ist das einzige Werkzeug. Schalten Sie zuerst ein anderes ein.</translation>
    </message>
    <message>
        <source>This is the only tool, so it stays. Turn on another tool first.</source>
        <translation>Dies ist das einzige Werkzeug, daher bleibt es. Schalten Sie zuerst ein anderes Werkzeug ein.</translation>
    </message>
</context>
<context>
    <name>brindlet::EdsCalendarSource</name>
    <message>
        <source>The event is gone.</source>
        <extracomment>Calendar: error on saving, moving, duplicating or deleting an event that was deleted or moved elsewhere</extracomment>
        <translation>Der Termin ist nicht mehr da.</translation>
    </message>
    <message>
        <source>The calendar is gone.</source>
        <extracomment>Event form: error on Save, the calendar was deleted elsewhere</extracomment>
        <translation>Der Kalender ist nicht mehr da.</translation>
    </message>
    <message>
        <source>The reminder is gone.</source>
        <extracomment>Reminder: error, the reminder was deleted elsewhere</extracomment>
        <translation>Die Erinnerung ist nicht mehr da.</translation>
    </message>
    <message>
        <source>The list is gone.</source>
        <extracomment>Reminder form: error on Save, the list was deleted elsewhere</extracomment>
        <translation>Die Liste ist nicht mehr da.</translation>
    </message>
    <message>
        <source>Other</source>
        <extracomment>Calendar account of calendars that belong to no account</extracomment>
        <translation>Andere</translation>
    </message>
    <message>
        <source>The item could not be written.</source>
        <extracomment>Calendar: error on saving an item the calendar store cannot read</extracomment>
        <translation>Der Eintrag konnte nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>brindlet::EventReminderController</name>
    <message>
        <source>Join reminder</source>
        <extracomment>Accessibility: the window that reminds of a meeting about to start</extracomment>
        <translation>Teilnahme-Erinnerung</translation>
    </message>
</context>
<context>
    <name>brindlet::EventReminderView</name>
    <message>
        <source>Event</source>
        <extracomment>Join reminder: the name of an event without a title</extracomment>
        <translation>Termin</translation>
    </message>
    <message>
        <source>Starts now</source>
        <extracomment>Join reminder: the event starts now</extracomment>
        <translation>Beginnt jetzt</translation>
    </message>
    <message>
        <source>Starts in 1 min</source>
        <translation>Beginnt in 1 Min.</translation>
    </message>
    <message>
        <source>Join</source>
        <extracomment>Button: joins an online meeting</extracomment>
        <translation>Teilnehmen</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <extracomment>Join reminder: button that puts the reminder away</extracomment>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>%1 starts now</source>
        <extracomment>Join reminder: accessibility name, the event&apos;s title</extracomment>
        <translation>%1 beginnt jetzt</translation>
    </message>
    <message>
        <source>%1 starts in a minute</source>
        <translation>%1 beginnt in einer Minute</translation>
    </message>
</context>
<context>
    <name>brindlet::FeedUpdates</name>
    <message>
        <source>Brindlet looks for a new version once a day and offers to install it.</source>
        <translation>Brindlet sucht einmal am Tag nach einer neuen Version und bietet an, sie zu installieren.</translation>
    </message>
    <message>
        <source>Brindlet looks for a new version once a day and tells you; your package manager installs it.</source>
        <translation>Brindlet sucht einmal am Tag nach einer neuen Version und sagt es Ihnen; installiert wird sie von Ihrer Paketverwaltung.</translation>
    </message>
    <message>
        <source>Brindlet could not look for updates</source>
        <translation>Brindlet konnte nicht nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>Brindlet is up to date.</source>
        <translation>Brindlet ist auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>You have Brindlet %1.</source>
        <translation>Sie haben Brindlet %1.</translation>
    </message>
    <message>
        <source>Brindlet %1 is out. You have %2.</source>
        <extracomment>The new version, then the version running now</extracomment>
        <translation>Brindlet %1 ist erschienen. Sie haben %2.</translation>
    </message>
    <message>
        <source>Install and Restart</source>
        <translation>Installieren und neu starten</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Download-Seite öffnen</translation>
    </message>
    <message>
        <source>Later</source>
        <extracomment>Button: closes the notice of a new version</extracomment>
        <translation>Später</translation>
    </message>
    <message>
        <source>Brindlet could not install the update</source>
        <translation>Brindlet konnte die Aktualisierung nicht installieren</translation>
    </message>
</context>
<context>
    <name>brindlet::FeedbackModule</name>
    <message>
        <source>Send feedback</source>
        <translation>Rückmeldung senden</translation>
    </message>
    <message>
        <source>The feedback form opens in your browser with the model, processor, system version and screen sizes of this computer, and Brindlet’s own crashes and hangs of the last 30 days, to help find what went wrong. Never your notes, files, clipboard or calendars.</source>
        <translation>Das Rückmeldeformular öffnet sich in Ihrem Browser mit Modell, Prozessor, Systemversion und Bildschirmgrößen dieses Computers sowie den Abstürzen und Hängern von Brindlet aus den letzten 30 Tagen, damit sich der Fehler leichter finden lässt. Niemals mit Ihren Notizen, Dateien, Ihrer Zwischenablage oder Ihren Kalendern.</translation>
    </message>
    <message>
        <source>Open Form</source>
        <extracomment>Button: opens the feedback form</extracomment>
        <translation>Formular öffnen</translation>
    </message>
    <message>
        <source>Without Details</source>
        <extracomment>Button: opens the feedback form without the details of this computer</extracomment>
        <translation>Ohne Details</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>brindlet::FileDownloader</name>
    <message>
        <source>It is larger than 2 GB.</source>
        <extracomment>Files: why a dropped link was not downloaded</extracomment>
        <translation>Sie ist größer als 2 GB.</translation>
    </message>
    <message>
        <source>There is not enough room on the disk.</source>
        <extracomment>Files: why a dropped link was not downloaded</extracomment>
        <translation>Auf dem Datenträger ist nicht genug Platz.</translation>
    </message>
    <message>
        <source>The server stopped answering.</source>
        <extracomment>Files: why a dropped link was not downloaded</extracomment>
        <translation>Der Server antwortet nicht mehr.</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <extracomment>Files: why a dropped link was not downloaded; the value is the HTTP status code</extracomment>
        <translation>Der Server antwortete mit Status %1.</translation>
    </message>
    <message>
        <source>The download was stopped.</source>
        <extracomment>Files: why a dropped link was not downloaded</extracomment>
        <translation>Das Laden wurde abgebrochen.</translation>
    </message>
</context>
<context>
    <name>brindlet::FileWorker</name>
    <message>
        <source>The name “%1” is already taken. Please choose a different name.</source>
        <translation>Der Name „%1“ ist bereits vergeben. Bitte wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>Download</source>
        <extracomment>File name for a download whose own name is unusable</extracomment>
        <translation>Download</translation>
    </message>
    <message>
        <source>%1 alias</source>
        <extracomment>The name of an alias (a symbolic link) made to an item in the shelf</extracomment>
        <translation>%1 Alias</translation>
    </message>
    <message>
        <source>Archive</source>
        <extracomment>The file name (before .zip) of several items compressed together</extracomment>
        <translation>Archiv</translation>
    </message>
</context>
<context>
    <name>brindlet::FloatingController</name>
    <message>
        <source>No more tools can float. Dock a floating tool in the panel first.</source>
        <translation>Es können keine weiteren Werkzeuge abgedockt werden. Docken Sie zuerst ein abgedocktes Werkzeug im Panel an.</translation>
    </message>
</context>
<context>
    <name>brindlet::HotKeyError</name>
    <message>
        <source>Global shortcuts are unavailable in this desktop session.</source>
        <translation>Globale Tastenkürzel sind in dieser Desktop-Sitzung nicht verfügbar.</translation>
    </message>
    <message>
        <source>This key cannot be used as a global shortcut on this keyboard.</source>
        <translation>Diese Taste kann auf dieser Tastatur nicht als globales Tastenkürzel verwendet werden.</translation>
    </message>
    <message>
        <source>Another application already uses this shortcut.</source>
        <translation>Eine andere Anwendung verwendet dieses Tastenkürzel bereits.</translation>
    </message>
    <message>
        <source>The desktop refused this global shortcut.</source>
        <translation>Die Arbeitsumgebung hat dieses globale Tastenkürzel abgelehnt.</translation>
    </message>
</context>
<context>
    <name>brindlet::LayoutHandleView</name>
    <message>
        <source>Divider</source>
        <extracomment>Accessibility: the handle between two tools</extracomment>
        <translation>Trennlinie</translation>
    </message>
    <message>
        <source>Drag to resize. Double-click to even out the two beside it; Shift-double-click, its whole row or column; triple-click, all.</source>
        <translation>Ziehen, um die Größe zu ändern. Doppelklick gleicht die beiden Nachbarn an, Umschalt-Doppelklick die ganze Zeile oder Spalte, Dreifachklick alle.</translation>
    </message>
</context>
<context>
    <name>brindlet::LoginBarView</name>
    <message>
        <source>Open at Login</source>
        <extracomment>Button: opens Brindlet when you log in, as desktops word their autostart settings</extracomment>
        <translation>Bei Anmeldung öffnen</translation>
    </message>
    <message>
        <source>Don’t Show Again</source>
        <extracomment>Accessibility: the ✕ that puts the bar about opening at login away for good</extracomment>
        <translation>Nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Don’t show this again. You can still turn it on in Settings → General.</source>
        <extracomment>Tooltip: the ✕ on the bar about opening Brindlet at login</extracomment>
        <translation>Nicht mehr anzeigen. Sie können es weiterhin unter Einstellungen → Allgemein einschalten.</translation>
    </message>
    <message>
        <source>To open Brindlet when you log in, allow it in your desktop’s settings under Startup Applications.</source>
        <extracomment>The bar at the bottom of the panel; use the names the desktop shows in its settings</extracomment>
        <translation>Damit sich Brindlet bei der Anmeldung öffnet, erlauben Sie es in den Einstellungen Ihrer Arbeitsumgebung unter „Startprogramme“.</translation>
    </message>
    <message>
        <source>Allow Brindlet in Startup Applications.</source>
        <extracomment>The bar at the bottom of the panel, short; use the name the desktop shows in its settings</extracomment>
        <translation>Erlauben Sie Brindlet unter „Startprogramme“.</translation>
    </message>
    <message>
        <source>Open Startup Applications…</source>
        <extracomment>Button: opens the desktop&apos;s settings</extracomment>
        <translation>„Startprogramme“ öffnen …</translation>
    </message>
    <message>
        <source>Brindlet only helps while it is running. Open it when you log in, and it is there after every restart.</source>
        <extracomment>The bar at the bottom of the panel while Brindlet does not open at login</extracomment>
        <translation>Brindlet hilft nur, solange es läuft. Öffnen Sie es bei der Anmeldung, dann ist es nach jedem Neustart da.</translation>
    </message>
    <message>
        <source>Brindlet only helps while it is running.</source>
        <extracomment>The bar at the bottom of the panel, short, while Brindlet does not open at login</extracomment>
        <translation>Brindlet hilft nur, solange es läuft.</translation>
    </message>
</context>
<context>
    <name>brindlet::LoginItemController</name>
    <message>
        <source>Open Brindlet when you log in?</source>
        <translation>Brindlet bei der Anmeldung öffnen?</translation>
    </message>
    <message>
        <source>Brindlet works from the system tray, so it only helps while it is running. You can change this any time in Settings → General.</source>
        <translation>Brindlet arbeitet aus der Systemleiste heraus und hilft daher nur, solange es läuft. Sie können das jederzeit unter Einstellungen → Allgemein ändern.</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <extracomment>Button: opens Brindlet when you log in, as desktops word their autostart settings</extracomment>
        <translation>Bei Anmeldung öffnen</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Nicht jetzt</translation>
    </message>
</context>
<context>
    <name>brindlet::MainMenu</name>
    <message>
        <source>About Brindlet</source>
        <translation>Über Brindlet</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Aktualisierungen suchen …</translation>
    </message>
    <message>
        <source>Send Feedback…</source>
        <translation>Rückmeldung senden …</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Hide Brindlet</source>
        <translation>Brindlet ausblenden</translation>
    </message>
    <message>
        <source>Quit Brindlet</source>
        <translation>Brindlet beenden</translation>
    </message>
    <message>
        <source>Edit</source>
        <extracomment>The Edit menu in the menu bar</extracomment>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Undo</source>
        <extracomment>Edit menu</extracomment>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <extracomment>Edit menu</extracomment>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Cut</source>
        <extracomment>Edit menu</extracomment>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <extracomment>Edit menu</extracomment>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <extracomment>Edit menu</extracomment>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Select All</source>
        <extracomment>Edit menu</extracomment>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Find…</source>
        <extracomment>Edit menu</extracomment>
        <translation>Suchen …</translation>
    </message>
    <message>
        <source>Window</source>
        <extracomment>The Window menu in the menu bar</extracomment>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Close</source>
        <extracomment>Window menu: closes the front window</extracomment>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Minimize</source>
        <extracomment>Window menu</extracomment>
        <translation>Minimieren</translation>
    </message>
</context>
<context>
    <name>brindlet::NoteCommand</name>
    <message>
        <source>Bold</source>
        <extracomment>Notes: formatting command</extracomment>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <extracomment>Notes: formatting command</extracomment>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Strikethrough</source>
        <extracomment>Notes: formatting command</extracomment>
        <translation>Durchgestrichen</translation>
    </message>
    <message>
        <source>Code</source>
        <extracomment>Notes: formatting command: text in a monospaced font, within a line</extracomment>
        <translation>Code</translation>
    </message>
    <message>
        <source>Link</source>
        <extracomment>Notes: formatting command: makes the text a link</extracomment>
        <translation>Link</translation>
    </message>
    <message>
        <source>Title</source>
        <extracomment>Notes: paragraph style: the note’s largest heading</extracomment>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Heading</source>
        <extracomment>Notes: paragraph style</extracomment>
        <translation>Überschrift</translation>
    </message>
    <message>
        <source>Subheading</source>
        <extracomment>Notes: paragraph style</extracomment>
        <translation>Unterüberschrift</translation>
    </message>
    <message>
        <source>Body</source>
        <extracomment>Notes: paragraph style: plain text, no heading</extracomment>
        <translation>Fließtext</translation>
    </message>
    <message>
        <source>Bulleted List</source>
        <extracomment>Notes: formatting command</extracomment>
        <translation>Aufzählung</translation>
    </message>
    <message>
        <source>Numbered List</source>
        <extracomment>Notes: formatting command</extracomment>
        <translation>Nummerierte Liste</translation>
    </message>
    <message>
        <source>Checklist</source>
        <extracomment>Notes: formatting command</extracomment>
        <translation>Checkliste</translation>
    </message>
    <message>
        <source>Mark as Checked</source>
        <extracomment>Notes: ticks (or unticks) the checklist item with the caret</extracomment>
        <translation>Abhaken</translation>
    </message>
    <message>
        <source>Quote</source>
        <extracomment>Notes: formatting command: makes the paragraph a block quote</extracomment>
        <translation>Zitat</translation>
    </message>
    <message>
        <source>Code Block</source>
        <extracomment>Notes: formatting command</extracomment>
        <translation>Codeblock</translation>
    </message>
    <message>
        <source>Table</source>
        <extracomment>Notes: formatting command: inserts a table</extracomment>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>Move Line Up</source>
        <extracomment>Notes: editing command</extracomment>
        <translation>Zeile nach oben verschieben</translation>
    </message>
    <message>
        <source>Move Line Down</source>
        <extracomment>Notes: editing command</extracomment>
        <translation>Zeile nach unten verschieben</translation>
    </message>
    <message>
        <source>Duplicate Line</source>
        <extracomment>Notes: editing command</extracomment>
        <translation>Zeile duplizieren</translation>
    </message>
    <message>
        <source>Delete Line</source>
        <extracomment>Notes: editing command</extracomment>
        <translation>Zeile löschen</translation>
    </message>
    <message>
        <source>Indent</source>
        <extracomment>Notes: editing command: moves the line (a list item) in one level</extracomment>
        <translation>Einrücken</translation>
    </message>
    <message>
        <source>Outdent</source>
        <extracomment>Notes: editing command: moves the line (a list item) out one level</extracomment>
        <translation>Ausrücken</translation>
    </message>
    <message>
        <source>New Line Below</source>
        <extracomment>Notes: editing command</extracomment>
        <translation>Neue Zeile darunter</translation>
    </message>
    <message>
        <source>Plain Markdown</source>
        <translation>Reines Markdown</translation>
    </message>
    <message>
        <source>New Note</source>
        <translation>Neue Notiz</translation>
    </message>
</context>
<context>
    <name>brindlet::PageManager</name>
    <message>
        <source>This address cannot be opened.</source>
        <translation>Diese Adresse lässt sich nicht öffnen.</translation>
    </message>
    <message>
        <source>Test copies load no web pages.</source>
        <extracomment>Shown in place of a web page in a test copy of the app, above the page&apos;s host.</extracomment>
        <translation>Testkopien laden keine Webseiten.</translation>
    </message>
    <message>
        <source>This page stopped working. Reload to try again.</source>
        <translation>Diese Seite funktioniert nicht mehr. Zum erneuten Versuch neu laden.</translation>
    </message>
    <message>
        <source>This page says</source>
        <translation>Diese Seite meldet</translation>
    </message>
    <message>
        <source>This page asks</source>
        <translation>Diese Seite fragt</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>brindlet::PanelBodyView</name>
    <message>
        <source>Brindlet panel</source>
        <extracomment>Accessibility: the panel that slides down from the menu bar</extracomment>
        <translation>Brindlet-Panel</translation>
    </message>
</context>
<context>
    <name>brindlet::PanelResizeHandle</name>
    <message>
        <source>Panel height</source>
        <extracomment>Accessibility: the handle that changes the panel&apos;s height</extracomment>
        <translation>Panel-Höhe</translation>
    </message>
    <message>
        <source>Drag to change the panel&apos;s height. Double-click to reset it.</source>
        <translation>Ziehen, um die Höhe des Panels zu ändern. Doppelklick setzt sie zurück.</translation>
    </message>
</context>
<context>
    <name>brindlet::PanelWindow</name>
    <message>
        <source>Brindlet panel</source>
        <extracomment>Accessibility: the panel that slides down from the top of the screen</extracomment>
        <translation>Brindlet-Panel</translation>
    </message>
</context>
<context>
    <name>brindlet::ProfileButton</name>
    <message>
        <source>%1 (in use)</source>
        <extracomment>The name of the profile in use</extracomment>
        <translation>%1 (aktiv)</translation>
    </message>
    <message>
        <source>Profile %1</source>
        <extracomment>Accessibility: a profile&apos;s button, with its name</extracomment>
        <translation>Profil %1</translation>
    </message>
    <message>
        <source>In use</source>
        <extracomment>Accessibility: the profile in use</extracomment>
        <translation>Aktiv</translation>
    </message>
</context>
<context>
    <name>brindlet::ProfileForm</name>
    <message>
        <source>New Profile</source>
        <translation>Neues Profil</translation>
    </message>
    <message>
        <source>Name, like Work or Laptop</source>
        <translation>Name, etwa Arbeit oder Laptop</translation>
    </message>
    <message>
        <source>Any screen</source>
        <translation>Jeder Bildschirm</translation>
    </message>
    <message>
        <source>Screens from %1 pt wide</source>
        <translation>Bildschirme ab %1 pt Breite</translation>
    </message>
    <message>
        <source>Screens up to %1 pt wide</source>
        <translation>Bildschirme bis %1 pt Breite</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>brindlet::ProfileManager</name>
    <message>
        <source>Profile</source>
        <extracomment>The name of a new profile given no name</extracomment>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Rename Profile</source>
        <translation>Profil umbenennen</translation>
    </message>
    <message>
        <source>Rename</source>
        <extracomment>A button that renames the profile</extracomment>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>A panel can have at most 30 profiles.</source>
        <translation>Ein Panel kann höchstens 30 Profile haben.</translation>
    </message>
</context>
<context>
    <name>brindlet::ResizeGripView</name>
    <message>
        <source>Drag to resize</source>
        <translation>Ziehen, um die Größe zu ändern</translation>
    </message>
    <message>
        <source>Resize</source>
        <extracomment>Accessibility: the corner that resizes a floating tool</extracomment>
        <translation>Größe ändern</translation>
    </message>
</context>
<context>
    <name>brindlet::ScriptingService</name>
    <message>
        <source>Only the user who runs Brindlet can send it commands.</source>
        <extracomment>Scripting command: the error a program of another user gets</extracomment>
        <translation>Befehle an Brindlet kann nur das Benutzerkonto senden, unter dem es läuft.</translation>
    </message>
</context>
<context>
    <name>brindlet::SecureDownload</name>
    <message>
        <source>The address is not a secure (https) address.</source>
        <translation>Die Adresse ist keine sichere (https-)Adresse.</translation>
    </message>
    <message>
        <source>The server sent Brindlet on to an address that is not secure.</source>
        <translation>Der Server hat Brindlet an eine unsichere Adresse weitergeleitet.</translation>
    </message>
    <message>
        <source>The download is larger than expected.</source>
        <translation>Der Download ist größer als erwartet.</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>Der Server hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The download could not be stored: %1</source>
        <translation>Der Download konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>Der Server hat mit Status %1 geantwortet.</translation>
    </message>
</context>
<context>
    <name>brindlet::SettingsWindowController</name>
    <message>
        <source>Brindlet Settings</source>
        <translation>Brindlet-Einstellungen</translation>
    </message>
</context>
<context>
    <name>brindlet::ShortcutCatalog</name>
    <message>
        <source>Open or Close the Panel</source>
        <translation>Panel öffnen oder schließen</translation>
    </message>
    <message>
        <source>Clipboard History Window</source>
        <translation>Fenster mit dem Zwischenablageverlauf</translation>
    </message>
    <message>
        <source>Next Profile</source>
        <translation>Nächstes Profil</translation>
    </message>
    <message>
        <source>Previous Profile</source>
        <translation>Vorheriges Profil</translation>
    </message>
    <message>
        <source>Profile by Number (Meta+1–Meta+9)</source>
        <translation>Profil nach Nummer (Meta+1–Meta+9)</translation>
    </message>
    <message>
        <source>Next Column</source>
        <extracomment>Shortcut: the keyboard goes to the next column in the panel</extracomment>
        <translation>Nächste Spalte</translation>
    </message>
    <message>
        <source>Previous Column</source>
        <extracomment>Shortcut: the keyboard goes to the previous column in the panel</extracomment>
        <translation>Vorherige Spalte</translation>
    </message>
    <message>
        <source>Quick Look</source>
        <extracomment>Shortcut in Files: previews the selected file, as in the file manager</extracomment>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Rename</source>
        <extracomment>Shortcut in Files: renames the selected file</extracomment>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Open</source>
        <extracomment>Shortcut in Files: opens the selected file</extracomment>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Enclosing Folder</source>
        <extracomment>Shortcut in Files: the folder that holds this one</extracomment>
        <translation>Übergeordneter Ordner</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>In den Papierkorb verschieben</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>As Icons</source>
        <extracomment>Shortcut in Files: shows the files as icons</extracomment>
        <translation>Als Symbole</translation>
    </message>
    <message>
        <source>As List</source>
        <extracomment>Shortcut in Files: shows the files as a list</extracomment>
        <translation>Als Liste</translation>
    </message>
    <message>
        <source>Bigger Icons</source>
        <translation>Größere Symbole</translation>
    </message>
    <message>
        <source>Smaller Icons</source>
        <translation>Kleinere Symbole</translation>
    </message>
    <message>
        <source>Search</source>
        <extracomment>Shortcut in Files: searches the files</extracomment>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>New Event</source>
        <translation>Neuer Termin</translation>
    </message>
    <message>
        <source>Refresh Calendars</source>
        <extracomment>Calendar column: header button and shortcut that fetch new events from the calendar accounts</extracomment>
        <translation>Kalender aktualisieren</translation>
    </message>
    <message>
        <source>Search Events</source>
        <extracomment>Calendar column: header button and shortcut that search the events</extracomment>
        <translation>Termine suchen</translation>
    </message>
    <message>
        <source>Calendar Set by Number (Ctrl+1–Ctrl+9)</source>
        <extracomment>Settings › Shortcuts: Ctrl+1 opens Default, Ctrl+2 to Ctrl+9 the calendar sets</extracomment>
        <translation>Kalendergruppe nach Nummer (Strg+1–Strg+9)</translation>
    </message>
    <message>
        <source>Reload</source>
        <extracomment>Shortcut in a page column: loads the page again</extracomment>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Back</source>
        <extracomment>Shortcut in a page column: the previous page</extracomment>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <extracomment>Shortcut in a page column: the next page</extracomment>
        <translation>Vor</translation>
    </message>
</context>
<context>
    <name>brindlet::SidebarView</name>
    <message>
        <source>Sidebar</source>
        <extracomment>Accessibility: the strip of icons at the left of the panel</extracomment>
        <translation>Seitenleiste</translation>
    </message>
    <message>
        <source>Add a Page</source>
        <extracomment>Sidebar button: adds a web page as a tool</extracomment>
        <translation>Seite hinzufügen</translation>
    </message>
    <message>
        <source>Add a web page as a tool</source>
        <translation>Eine Webseite als Werkzeug hinzufügen</translation>
    </message>
    <message>
        <source>Pages</source>
        <extracomment>Sidebar button: the web page columns</extracomment>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Pages: show or hide, or add one</source>
        <translation>Seiten: ein- oder ausblenden oder eine hinzufügen</translation>
    </message>
    <message>
        <source>Add a Profile</source>
        <translation>Profil hinzufügen</translation>
    </message>
    <message>
        <source>Add a profile: another arrangement of the panel</source>
        <translation>Profil hinzufügen: eine weitere Anordnung des Panels</translation>
    </message>
    <message>
        <source>Profiles</source>
        <extracomment>Sidebar button: the profiles</extracomment>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Settings</source>
        <extracomment>Sidebar button: opens Settings</extracomment>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Settings (Ctrl+,). Right-click for the app menu.</source>
        <translation>Einstellungen (Strg+,). Rechtsklick für das Anwendungsmenü.</translation>
    </message>
    <message>
        <source>Send Feedback</source>
        <translation>Rückmeldung senden</translation>
    </message>
    <message>
        <source>Send feedback about this beta</source>
        <translation>Rückmeldung zu dieser Beta senden</translation>
    </message>
    <message>
        <source>Waiting: no room</source>
        <extracomment>Accessibility: a tool that waits for room in the panel</extracomment>
        <translation>Wartet: kein Platz</translation>
    </message>
    <message>
        <source>Shown</source>
        <extracomment>Accessibility: a tool that is on</extracomment>
        <translation>Eingeblendet</translation>
    </message>
    <message>
        <source>Hidden</source>
        <extracomment>Accessibility: a tool that is off</extracomment>
        <translation>Ausgeblendet</translation>
    </message>
    <message>
        <source>%1 is waiting: there is no room for it on this screen.</source>
        <extracomment>The name of a tool, like Notes</extracomment>
        <translation>%1 wartet: Auf diesem Bildschirm ist kein Platz dafür.</translation>
    </message>
    <message>
        <source>%1: show or hide. Ctrl-drag onto another page to group.</source>
        <extracomment>The name of a page, like Gmail</extracomment>
        <translation>%1: ein- oder ausblenden. Mit gedrückter Strg-Taste auf eine andere Seite ziehen, um zu gruppieren.</translation>
    </message>
    <message>
        <source>Waiting: no room on this screen</source>
        <translation>Wartet: kein Platz auf diesem Bildschirm</translation>
    </message>
    <message>
        <source>Close another tool to make room, or choose %1 to turn it off.</source>
        <extracomment>The name of a page, like Gmail</extracomment>
        <translation>Schließen Sie ein anderes Werkzeug, um Platz zu schaffen, oder wählen Sie %1, um es auszuschalten.</translation>
    </message>
    <message>
        <source>Add a Page…</source>
        <translation>Seite hinzufügen …</translation>
    </message>
    <message>
        <source>New Profile…</source>
        <translation>Neues Profil …</translation>
    </message>
</context>
<context>
    <name>brindlet::StatusItemController</name>
    <message>
        <source>Brindlet: scroll down at the top edge of the screen to open the panel.</source>
        <translation>Brindlet: Scrollen Sie am oberen Bildschirmrand nach unten, um das Panel zu öffnen.</translation>
    </message>
</context>
<context>
    <name>brindlet::StripGripView</name>
    <message>
        <source>Drag to move the page. Click for Back, Reload and more.</source>
        <extracomment>Tooltip: the grip at the side of a floating page made very low; Back and Reload are its buttons</extracomment>
        <translation>Ziehen, um die Seite zu verschieben. Klicken für Zurück, Neu laden und mehr.</translation>
    </message>
    <message>
        <source>More</source>
        <extracomment>The ⋯ button in a tool&apos;s header</extracomment>
        <translation>Mehr</translation>
    </message>
</context>
<context>
    <name>brindlet::UpdateInstaller</name>
    <message>
        <source>The update could not be unpacked.</source>
        <translation>Die Aktualisierung konnte nicht entpackt werden.</translation>
    </message>
    <message>
        <source>The update&apos;s size is not one Brindlet accepts.</source>
        <translation>Die Größe der Aktualisierung ist für Brindlet nicht annehmbar.</translation>
    </message>
    <message>
        <source>The update could not be stored next to Brindlet.</source>
        <translation>Die Aktualisierung konnte nicht neben Brindlet abgelegt werden.</translation>
    </message>
    <message>
        <source>The download is not the size the feed gives.</source>
        <translation>Der Download hat nicht die Größe, die der Feed angibt.</translation>
    </message>
    <message>
        <source>The download does not carry Brindlet&apos;s signature.</source>
        <translation>Der Download trägt nicht die Signatur von Brindlet.</translation>
    </message>
    <message>
        <source>The update is not a self-contained copy of Brindlet.</source>
        <translation>Die Aktualisierung ist keine eigenständige Kopie von Brindlet.</translation>
    </message>
    <message>
        <source>The new version could not be put in place: %1</source>
        <translation>Die neue Version konnte nicht an ihren Platz gebracht werden: %1</translation>
    </message>
</context>
</TS>
