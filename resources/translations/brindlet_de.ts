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
    <message numerus="yes">
        <source>%n Days Before (%1)</source>
        <extracomment>All-day event alert: days before, at a time (2 Days Before (09:00))</extracomment>
        <translation>
            <numerusform>%n Tag vorher (%1)</numerusform>
            <numerusform>%n Tage vorher (%1)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AlertingHandOff</name>
    <message numerus="yes">
        <source>“%1” and %n more could not be opened.</source>
        <extracomment>Alert title when nothing opened the items handed to other applications</extracomment>
        <translation>
            <numerusform>„%1“ und %n weiteres Element konnten nicht geöffnet werden.</numerusform>
            <numerusform>„%1“ und %n weitere Elemente konnten nicht geöffnet werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” could not be opened.</source>
        <extracomment>Alert title when nothing opened an address or a file
----------
Alert title when a chosen application did not start</extracomment>
        <translation>„%1“ konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The application “%1” could not be started.</source>
        <translation>Das Programm „%1“ konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>No application is set up to open files of the type “%1”.</source>
        <translation>Für Dateien vom Typ „%1“ ist kein Programm eingerichtet.</translation>
    </message>
    <message>
        <source>No web browser is set up to open web links.</source>
        <translation>Zum Öffnen von Weblinks ist kein Webbrowser eingerichtet.</translation>
    </message>
    <message>
        <source>No mail application is set up to open mail links.</source>
        <translation>Zum Öffnen von E-Mail-Links ist kein E-Mail-Programm eingerichtet.</translation>
    </message>
    <message>
        <source>No application is set up to open “%1:” links.</source>
        <translation>Für „%1:“-Links ist kein Programm eingerichtet.</translation>
    </message>
    <message>
        <source>The application is missing or could not be started.</source>
        <translation>Das Programm fehlt oder konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>No application could be opened.</source>
        <extracomment>Alert title when no application is installed for a kind of file (e.g. calendar files)</extracomment>
        <translation>Es konnte kein Programm geöffnet werden.</translation>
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
    <name>AppLinkQuestion</name>
    <message>
        <source>Open this link?</source>
        <translation>Diesen Link öffnen?</translation>
    </message>
    <message>
        <source>This page wants to open “%1” in another app.</source>
        <extracomment>The link is the address of another app&apos;s link</extracomment>
        <translation>Diese Seite möchte „%1“ in einer anderen App öffnen.</translation>
    </message>
    <message>
        <source>%1 wants to open “%2” in another app.</source>
        <extracomment>%1 is a web site&apos;s host, %2 the address of another app&apos;s link</extracomment>
        <translation>%1 möchte „%2“ in einer anderen App öffnen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Always allow this site to open %1</source>
        <extracomment>%1 is the name of an app, like Zoom</extracomment>
        <translation>Dieser Website immer erlauben, %1 zu öffnen</translation>
    </message>
    <message>
        <source>Always allow this site to open these links</source>
        <translation>Dieser Website immer erlauben, diese Links zu öffnen</translation>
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
    <name>CalendarPane</name>
    <message>
        <source>All day</source>
        <translation>Ganzer Tag</translation>
    </message>
    <message numerus="yes">
        <source>%n hours before</source>
        <translation>
            <numerusform>%n Stunde vorher</numerusform>
            <numerusform>%n Stunden vorher</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes before</source>
        <translation>
            <numerusform>%n Minute vorher</numerusform>
            <numerusform>%n Minuten vorher</numerusform>
        </translation>
    </message>
    <message>
        <source>Not asked yet</source>
        <translation>Noch nicht gefragt</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>Nicht erlaubt</translation>
    </message>
    <message>
        <source>Only adding events</source>
        <translation>Nur Ereignisse hinzufügen</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Erlaubt</translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1 Stunde vorher</translation>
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
    <name>ClipboardPane</name>
    <message>
        <source>No history</source>
        <translation>Kein Verlauf</translation>
    </message>
    <message>
        <source>%1 clips</source>
        <translation>%1 Clips</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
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
    <name>Disclosure</name>
    <message>
        <source>Open</source>
        <comment>an expanded row</comment>
        <extracomment>Settings: the state of an expanded row, not the verb</extracomment>
        <translation>Geöffnet</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Geschlossen</translation>
    </message>
</context>
<context>
    <name>EventFormMenus</name>
    <message>
        <source>Custom</source>
        <extracomment>Event and reminder form: a repeat rule the menu has no choice for</extracomment>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>Event alert or early reminder: none</extracomment>
        <translation>Ohne</translation>
    </message>
</context>
<context>
    <name>EventFormTimes</name>
    <message>
        <source>Type a time like 10:30</source>
        <extracomment>Event form: a time field holds no time it understands</extracomment>
        <translation>Geben Sie eine Zeit wie 10:30 ein</translation>
    </message>
    <message>
        <source>1 day</source>
        <extracomment>Event form: an all-day event of one day</extracomment>
        <translation>1 Tag</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <extracomment>Event form: how many days an all-day event takes</extracomment>
        <translation>
            <numerusform>%n Tag</numerusform>
            <numerusform>%n Tage</numerusform>
        </translation>
    </message>
    <message>
        <source>Ends before it starts</source>
        <extracomment>Event form: the end is before the start</extracomment>
        <translation>Endet, bevor er beginnt</translation>
    </message>
    <message>
        <source>%1, all day</source>
        <extracomment>Event form: the day of an all-day event (Wed, Nov 4, 2026, all day)</extracomment>
        <translation>%1, ganztägig</translation>
    </message>
    <message>
        <source>%1 – %2, all day</source>
        <extracomment>Event form: the first and last day of an all-day event</extracomment>
        <translation>%1 – %2, ganztägig</translation>
    </message>
    <message>
        <source>Repeats</source>
        <extracomment>Event form: the event repeats in a way the menu has no choice for</extracomment>
        <translation>Wiederholt sich</translation>
    </message>
    <message>
        <source>No alert or repeat</source>
        <extracomment>Event form: an event that cannot be changed, without alert or repeat</extracomment>
        <translation>Ohne Hinweis und Wiederholung</translation>
    </message>
    <message>
        <source>Add alert or repeat</source>
        <extracomment>Event form: the line under the times, without alert or repeat</extracomment>
        <translation>Hinweis oder Wiederholung hinzufügen</translation>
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
    <name>FolderRows</name>
    <message>
        <source>Choose…</source>
        <translation>Auswählen …</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>In der Dateiverwaltung zeigen</translation>
    </message>
    <message>
        <source>Use Standard</source>
        <translation>Standard verwenden</translation>
    </message>
</context>
<context>
    <name>GeneralPane</name>
    <message>
        <source>%1 s</source>
        <extracomment>A number of seconds, as in 0.25 s</extracomment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Beta</source>
        <extracomment>Marks a beta version, after its number</extracomment>
        <translation>Beta</translation>
    </message>
    <message>
        <source>Commit %1</source>
        <translation>Commit %1</translation>
    </message>
    <message>
        <source>built %1</source>
        <translation>erstellt %1</translation>
    </message>
    <message>
        <source>Your settings could not be read, so Brindlet started with standard settings. The old file was kept next to the new one.</source>
        <translation>Ihre Einstellungen konnten nicht gelesen werden, daher ist Brindlet mit den Standardeinstellungen gestartet. Die alte Datei liegt neben der neuen.</translation>
    </message>
    <message>
        <source>The settings could not be saved.</source>
        <translation>Die Einstellungen konnten nicht gesichert werden.</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Tray</source>
        <translation>Infobereich</translation>
    </message>
    <message>
        <source>Show Brindlet in the tray</source>
        <translation>Brindlet im Infobereich zeigen</translation>
    </message>
    <message>
        <source>Its menu has Settings, Send Feedback and Quit. Without it, start Brindlet again to get here.</source>
        <translation>Sein Menü enthält Einstellungen, Feedback senden und Beenden. Ohne es starten Sie Brindlet erneut, um hierher zu kommen.</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Get test versions first</source>
        <translation>Testversionen zuerst erhalten</translation>
    </message>
    <message>
        <source>Test versions go out to a few testers first and may have rough edges.</source>
        <translation>Testversionen gehen zuerst an wenige Tester und können noch Ecken und Kanten haben.</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportieren …</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importieren …</translation>
    </message>
    <message>
        <source>Settings file</source>
        <translation>Einstellungsdatei</translation>
    </message>
    <message>
        <source>A backup of every setting, or the same set on another computer.</source>
        <translation>Eine Sicherung aller Einstellungen oder dieselben auf einem anderen Computer.</translation>
    </message>
    <message>
        <source>Reset Settings…</source>
        <translation>Einstellungen zurücksetzen …</translation>
    </message>
    <message>
        <source>Reset All…</source>
        <translation>Alles zurücksetzen …</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Reset settings</source>
        <translation>Einstellungen zurücksetzen</translation>
    </message>
    <message>
        <source>Every option back to how Brindlet starts. Your pages and folder tabs stay.</source>
        <translation>Alle Optionen wie beim ersten Start. Ihre Seiten und Ordner-Tabs bleiben.</translation>
    </message>
    <message>
        <source>Reset everything</source>
        <translation>Alles zurücksetzen</translation>
    </message>
    <message>
        <source>As Brindlet starts: your pages, folder tabs and profiles go too. Notes, files and the clipboard history stay.</source>
        <translation>Wie beim ersten Start: Auch Ihre Seiten, Ordner-Tabs und Profile werden entfernt. Notizen, Dateien und der Zwischenablageverlauf bleiben.</translation>
    </message>
    <message>
        <source>Welcome to</source>
        <translation>Willkommen bei</translation>
    </message>
    <message>
        <source>Your panel lives hidden under the top edge of the screen. Scroll down at the top edge to open it; scroll up, move the pointer away or press Esc to close it.</source>
        <translation>Ihr Panel wartet verborgen am oberen Bildschirmrand. Scrollen Sie am oberen Rand nach unten, um es zu öffnen; scrollen Sie nach oben, bewegen Sie den Zeiger weg oder drücken Sie Esc, um es zu schließen.</translation>
    </message>
    <message>
        <source>Open the Panel</source>
        <translation>Panel öffnen</translation>
    </message>
    <message>
        <source>Got It</source>
        <translation>Verstanden</translation>
    </message>
    <message>
        <source>Scrolling down at the top edge</source>
        <translation>Nach unten scrollen am oberen Rand</translation>
    </message>
    <message>
        <source>Another program has taken the mouse wheel there: a scroll at the top edge also reaches the window below.</source>
        <translation>Ein anderes Programm hat dort das Mausrad belegt: Scrollen am oberen Rand erreicht auch das Fenster darunter.</translation>
    </message>
    <message>
        <source>Pressing a key combination</source>
        <translation>Eine Tastenkombination drücken</translation>
    </message>
    <message>
        <source>Dragging files onto the top edge</source>
        <translation>Dateien an den oberen Rand ziehen</translation>
    </message>
    <message>
        <source>Open the panel when</source>
        <translation>Panel öffnen beim</translation>
    </message>
    <message>
        <source>None of these is on: Open Panel in the tray icon&apos;s menu still opens it.</source>
        <translation>Nichts davon ist an: „Panel öffnen“ im Menü des Infobereich-Symbols öffnet es trotzdem.</translation>
    </message>
    <message>
        <source>Open Brindlet at login</source>
        <translation>Brindlet bei der Anmeldung öffnen</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Set aside while high contrast is on.</source>
        <translation>Ruht, solange hoher Kontrast an ist.</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Text size</source>
        <translation>Textgröße</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <source>Larger</source>
        <translation>Größer</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <source>Cards</source>
        <translation>Karten</translation>
    </message>
    <message>
        <source>Edge to edge</source>
        <translation>Randlos</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Anordnung</translation>
    </message>
    <message>
        <source>Free: drag a tool by its header next to, above or below another.</source>
        <translation>Frei: Ziehen Sie ein Werkzeug an seiner Kopfzeile neben, über oder unter ein anderes.</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>Frei</translation>
    </message>
    <message>
        <source>Side by side</source>
        <translation>Nebeneinander</translation>
    </message>
    <message>
        <source>Panel</source>
        <translation>Panel</translation>
    </message>
    <message>
        <source>Check Now…</source>
        <translation>Jetzt prüfen …</translation>
    </message>
    <message>
        <source>New versions</source>
        <translation>Neue Versionen</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Automatisch nach Updates suchen</translation>
    </message>
    <message>
        <source>System Default (%1)</source>
        <translation>Systemstandard (%1)</translation>
    </message>
    <message>
        <source>App language</source>
        <translation>Sprache der App</translation>
    </message>
    <message>
        <source>Brindlet speaks %1 after a restart.</source>
        <translation>Brindlet spricht nach einem Neustart %1.</translation>
    </message>
    <message>
        <source>Restart Now</source>
        <translation>Jetzt neu starten</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Scrolling up at the top edge</source>
        <translation>Nach oben scrollen am oberen Rand</translation>
    </message>
    <message>
        <source>Moving the pointer away from the panel</source>
        <translation>Den Zeiger vom Panel wegbewegen</translation>
    </message>
    <message>
        <source>Close after the pointer leaves</source>
        <translation>Schließen, nachdem der Zeiger geht</translation>
    </message>
    <message>
        <source>Immediately</source>
        <translation>Sofort</translation>
    </message>
    <message>
        <source>Clicking another application or the desktop</source>
        <translation>Klicken in eine andere Anwendung oder auf den Schreibtisch</translation>
    </message>
    <message>
        <source>Switching to another application (Alt+Tab)</source>
        <translation>Wechseln zu einer anderen Anwendung (Alt+Tab)</translation>
    </message>
    <message>
        <source>Close the panel when</source>
        <translation>Panel schließen beim</translation>
    </message>
    <message>
        <source>Esc always closes the panel.</source>
        <translation>Esc schließt das Panel immer.</translation>
    </message>
    <message>
        <source>Scroll direction at the top edge</source>
        <translation>Scrollrichtung am oberen Rand</translation>
    </message>
    <message>
        <source>Reverse a mouse wheel</source>
        <translation>Mausrad umkehren</translation>
    </message>
    <message>
        <source>When turning the wheel down closes the panel instead of opening it.</source>
        <translation>Wenn das Drehen des Rads nach unten das Panel schließt, statt es zu öffnen.</translation>
    </message>
    <message>
        <source>Reverse a touchpad</source>
        <translation>Touchpad umkehren</translation>
    </message>
    <message>
        <source>Only for opening and closing the panel: scrolling everywhere else stays as it is.</source>
        <translation>Nur zum Öffnen und Schließen des Panels: Scrollen überall sonst bleibt, wie es ist.</translation>
    </message>
    <message>
        <source>High contrast</source>
        <translation>Hoher Kontrast</translation>
    </message>
    <message>
        <source>Solid backgrounds, clear edges and stronger text. The desktop&apos;s high-contrast setting does the same.</source>
        <translation>Deckende Hintergründe, klare Kanten und kräftigere Schrift. Die Kontrasteinstellung des Desktops bewirkt dasselbe.</translation>
    </message>
    <message>
        <source>Floating windows fade when not in use</source>
        <translation>Schwebende Fenster verblassen, wenn sie nicht benutzt werden</translation>
    </message>
    <message>
        <source>Faded to</source>
        <translation>Verblasst auf</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Tools keep a minimum width</source>
        <translation>Werkzeuge behalten eine Mindestbreite</translation>
    </message>
    <message>
        <source>Tools that would get narrower wait off the panel until there is room.</source>
        <translation>Werkzeuge, die schmaler würden, warten außerhalb des Panels, bis Platz ist.</translation>
    </message>
    <message>
        <source>Minimum width</source>
        <translation>Mindestbreite</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>Your settings file could not be read, so it was saved anew with the settings in use. The old file was kept next to the new one.</source>
        <translation>Ihre Einstellungsdatei konnte nicht gelesen werden, daher wurde sie mit den aktuellen Einstellungen neu gesichert. Die alte Datei liegt neben der neuen.</translation>
    </message>
    <message>
        <source>Your settings file could not be read or set aside, so Brindlet saves no more settings until it starts again.</source>
        <translation>Ihre Einstellungsdatei konnte weder gelesen noch beiseitegelegt werden, daher sichert Brindlet bis zum nächsten Start keine Einstellungen mehr.</translation>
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
    <name>LazyWebPages</name>
    <message>
        <source>Brindlet cannot show web pages: its web module is missing or damaged.</source>
        <translation>Brindlet kann keine Webseiten anzeigen: Sein Webmodul fehlt oder ist beschädigt.</translation>
    </message>
</context>
<context>
    <name>LoadErrors</name>
    <message>
        <source>The server&apos;s certificate is not valid.</source>
        <translation>Das Zertifikat des Servers ist nicht gültig.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>Zeitüberschreitung bei der Anfrage.</translation>
    </message>
    <message>
        <source>The network connection changed.</source>
        <translation>Die Netzwerkverbindung hat sich geändert.</translation>
    </message>
    <message>
        <source>The server ended the connection.</source>
        <translation>Der Server hat die Verbindung beendet.</translation>
    </message>
    <message>
        <source>The server refused the connection.</source>
        <translation>Der Server hat die Verbindung abgelehnt.</translation>
    </message>
    <message>
        <source>The server&apos;s address could not be found.</source>
        <translation>Die Adresse des Servers wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The computer is not connected to the internet.</source>
        <translation>Der Computer ist nicht mit dem Internet verbunden.</translation>
    </message>
    <message>
        <source>The server cannot be reached.</source>
        <translation>Der Server ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>The page redirects too many times.</source>
        <translation>Die Seite leitet zu oft weiter.</translation>
    </message>
    <message>
        <source>Pages may not use the address&apos;s port.</source>
        <translation>Seiten dürfen den Port dieser Adresse nicht verwenden.</translation>
    </message>
    <message>
        <source>The server sent nothing.</source>
        <translation>Der Server hat nichts gesendet.</translation>
    </message>
    <message>
        <source>The connection failed (error %1).</source>
        <extracomment>%1 is the web engine&apos;s error number</extracomment>
        <translation>Die Verbindung ist fehlgeschlagen (Fehler %1).</translation>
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
    <name>NewNoteBar</name>
    <message>
        <source>New Note</source>
        <translation>Neue Notiz</translation>
    </message>
    <message numerus="yes">
        <source>%n notes</source>
        <translation>
            <numerusform>%n Notiz</numerusform>
            <numerusform>%n Notizen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NoteFile</name>
    <message>
        <source>%1 (changed elsewhere)</source>
        <extracomment>Notes: the name of the copy kept of a note’s other version, after the note’s own name</extracomment>
        <translation>%1 (anderswo geändert)</translation>
    </message>
    <message>
        <source>The note kept changing while it was saved.</source>
        <translation>Die Notiz hat sich beim Speichern immer wieder geändert.</translation>
    </message>
</context>
<context>
    <name>NoteFileError</name>
    <message>
        <source>The note could not be read: %1</source>
        <extracomment>Notes: a note’s file could not be read; the reason follows</extracomment>
        <translation>Die Notiz konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The note could not be saved: %1</source>
        <extracomment>Notes: a note’s file could not be written; the reason follows</extracomment>
        <translation>Die Notiz konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>The note could not be saved: its name was just taken</source>
        <translation>Die Notiz konnte nicht gespeichert werden: Ihr Name wurde gerade vergeben</translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <extracomment>Notes: a note’s file is larger than the notes can read</extracomment>
        <translation>Die Datei ist zu groß.</translation>
    </message>
    <message>
        <source>no free name for “%1”</source>
        <extracomment>Notes: why a note could not be saved (after “The note could not be saved:”)</extracomment>
        <translation>kein freier Name für „%1“</translation>
    </message>
</context>
<context>
    <name>NoteRecoveryStore</name>
    <message>
        <source>Unsaved Notes</source>
        <extracomment>Notes: the folder in Brindlet’s own folder that keeps the text of notes that could not be saved</extracomment>
        <translation>Nicht gespeicherte Notizen</translation>
    </message>
</context>
<context>
    <name>NoteText</name>
    <message>
        <source>New Note</source>
        <extracomment>Notes: the title of a note without text (and its file’s name)</extracomment>
        <translation>Neue Notiz</translation>
    </message>
</context>
<context>
    <name>NotesColumnView</name>
    <message>
        <source>Search notes</source>
        <translation>Notizen durchsuchen</translation>
    </message>
    <message>
        <source>Remove Tab</source>
        <translation>Tab entfernen</translation>
    </message>
    <message>
        <source>Use Standard</source>
        <translation>Standard verwenden</translation>
    </message>
</context>
<context>
    <name>NotesController</name>
    <message>
        <source>“%1” is not moved to the Trash: its text could not be checked. Try again in a moment.</source>
        <extracomment>Notes: a note (its file name) was not deleted because the editor did not answer</extracomment>
        <translation>„%1“ wird nicht in den Papierkorb gelegt: Ihr Text konnte nicht geprüft werden. Versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>“%1” is not moved to the Trash: its last changes could not be saved.</source>
        <extracomment>Notes: a note (its file name) was not deleted, so its unsaved typing is not lost</extracomment>
        <translation>„%1“ wird nicht in den Papierkorb gelegt: Ihre letzten Änderungen konnten nicht gesichert werden.</translation>
    </message>
    <message>
        <source>“%1” is not moved to the Trash: it changed while it was being deleted.</source>
        <extracomment>Notes: a note (its file name) was not deleted because it changed meanwhile</extracomment>
        <translation>„%1“ wird nicht in den Papierkorb gelegt: Sie hat sich beim Löschen geändert.</translation>
    </message>
    <message>
        <source>Loading notes…</source>
        <translation>Notizen werden geladen …</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>No notes yet</source>
        <translation>Noch keine Notizen</translation>
    </message>
    <message>
        <source>unknown</source>
        <extracomment>Notes: the reason a note could not be read, when none is known</extracomment>
        <translation>unbekannt</translation>
    </message>
</context>
<context>
    <name>NotesListView</name>
    <message>
        <source>Notes</source>
        <extracomment>Accessibility: the list of notes</extracomment>
        <translation>Notizen</translation>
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
    <name>PageColumnController</name>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Open in Browser</source>
        <translation>Im Browser öffnen</translation>
    </message>
    <message>
        <source>Open this page in your browser</source>
        <translation>Diese Seite im Browser öffnen</translation>
    </message>
    <message>
        <source>Move Left</source>
        <translation>Nach links</translation>
    </message>
    <message>
        <source>Move Right</source>
        <translation>Nach rechts</translation>
    </message>
    <message>
        <source>Move Out of Group</source>
        <translation>Aus der Gruppe lösen</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten …</translation>
    </message>
    <message>
        <source>Add a Page…</source>
        <translation>Seite hinzufügen …</translation>
    </message>
    <message>
        <source>Add a Page</source>
        <translation>Seite hinzufügen</translation>
    </message>
    <message>
        <source>Let Page Resize Its Window</source>
        <translation>Seite darf ihr Fenster anpassen</translation>
    </message>
    <message>
        <source>As a web app may in a browser. Only for this page&apos;s own site, and never while you move or size the window.</source>
        <translation>Wie es eine Web-App im Browser darf. Nur für die eigene Website dieser Seite und nie, während Sie das Fenster bewegen oder seine Größe ändern.</translation>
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
        <source>Screens from %1 px Wide</source>
        <extracomment>A width in pixels</extracomment>
        <translation>Bildschirme ab %1 px Breite</translation>
    </message>
    <message>
        <source>Screens up to %1 px Wide</source>
        <extracomment>A width in pixels</extracomment>
        <translation>Bildschirme bis %1 px Breite</translation>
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
    <name>ProfileTexts</name>
    <message>
        <source>≥ %1 px</source>
        <extracomment>A profile&apos;s tag: for screens this many pixels wide or wider</extracomment>
        <translation>≥ %1 px</translation>
    </message>
    <message>
        <source>≤ %1 px</source>
        <extracomment>A profile&apos;s tag: for screens up to this many pixels wide</extracomment>
        <translation>≤ %1 px</translation>
    </message>
    <message>
        <source>Meta</source>
        <extracomment>The Meta (Super, Windows logo) key, named as in the shortcuts</extracomment>
        <translation>Meta</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>opens when scrolling down with Super</source>
        <translation>öffnet beim Herunterscrollen mit Super</translation>
    </message>
    <message>
        <source>opens when scrolling down with Alt</source>
        <translation>öffnet beim Herunterscrollen mit Alt</translation>
    </message>
    <message>
        <source>opens when scrolling down with Ctrl</source>
        <translation>öffnet beim Herunterscrollen mit Strg</translation>
    </message>
    <message>
        <source>opens when scrolling down with Shift</source>
        <translation>öffnet beim Herunterscrollen mit Umschalt</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>%1 scroll</source>
        <extracomment>A profile&apos;s tag: the key held while scrolling down at the top edge, like &quot;Alt scroll&quot;</extracomment>
        <translation>%1 + Scrollen</translation>
    </message>
    <message>
        <source>Separate: %1</source>
        <extracomment>A profile&apos;s tag: the areas whose settings it keeps for itself</extracomment>
        <translation>Eigene: %1</translation>
    </message>
    <message>
        <source>%1, in use</source>
        <extracomment>Spoken: the name of the profile the panel uses now</extracomment>
        <translation>%1, in Gebrauch</translation>
    </message>
    <message>
        <source>Meta+%1</source>
        <extracomment>Spoken: the keys that choose this profile</extracomment>
        <translation>Meta+%1</translation>
    </message>
    <message>
        <source>separate %1</source>
        <extracomment>Spoken: the areas whose settings the profile keeps for itself</extracomment>
        <translation>eigene %1</translation>
    </message>
    <message>
        <source>for screens from %1 pixels</source>
        <translation>für Bildschirme ab %1 Pixel</translation>
    </message>
    <message>
        <source>for screens up to %1 pixels</source>
        <translation>für Bildschirme bis %1 Pixel</translation>
    </message>
    <message>
        <source>Files settings</source>
        <extracomment>What a profile can keep its own of</extracomment>
        <translation>Einstellungen von Dateien</translation>
    </message>
    <message>
        <source>Notes settings</source>
        <extracomment>What a profile can keep its own of</extracomment>
        <translation>Einstellungen von Notizen</translation>
    </message>
    <message>
        <source>Calendars shown</source>
        <extracomment>What a profile can keep its own of</extracomment>
        <translation>Gezeigte Kalender</translation>
    </message>
    <message>
        <source>Pages sign-ins</source>
        <extracomment>What a profile can keep its own of</extracomment>
        <translation>Anmeldungen der Seiten</translation>
    </message>
    <message>
        <source>The tabs and their folders, the open one, view and sorting. The files are the same.</source>
        <translation>Die Tabs und ihre Ordner, der offene Tab, Ansicht und Sortierung. Die Dateien bleiben dieselben.</translation>
    </message>
    <message>
        <source>The folder tabs, the open tab, Markdown view, preview, formatting bar and web apps. The Notes folder is the same.</source>
        <translation>Die Ordner-Tabs, der offene Tab, Markdown-Ansicht, Vorschau, Formatierungsleiste und Web-Apps. Der Notizenordner bleibt derselbe.</translation>
    </message>
    <message>
        <source>Which calendars show in Default (also for the next meeting in the tray and the reminders), where new events go in Default, and which calendar set is open.</source>
        <translation>Welche Kalender in „Standard“ erscheinen (auch für das nächste Meeting im Infobereich und die Erinnerungen), wohin neue Termine in „Standard“ kommen und welche Kalendergruppe offen ist.</translation>
    </message>
    <message>
        <source>Its own cookies and website data, to sign in with other accounts. The pages are shared.</source>
        <translation>Eigene Cookies und Website-Daten, um sich mit anderen Konten anzumelden. Die Seiten werden geteilt.</translation>
    </message>
    <message>
        <source>Separate Files settings</source>
        <translation>Eigene Einstellungen von Dateien</translation>
    </message>
    <message>
        <source>Separate Notes settings</source>
        <translation>Eigene Einstellungen von Notizen</translation>
    </message>
    <message>
        <source>Separate Calendars shown</source>
        <translation>Eigene gezeigte Kalender</translation>
    </message>
    <message>
        <source>Separate Pages sign-ins</source>
        <translation>Eigene Anmeldungen der Seiten</translation>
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
    <message>
        <source>another program kept changing the file while it was saved</source>
        <extracomment>Why the settings were not saved</extracomment>
        <translation>ein anderes Programm hat die Datei beim Speichern immer wieder geändert</translation>
    </message>
</context>
<context>
    <name>SettingsPaneList</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>How the panel opens, closes and looks, and how Brindlet starts.</source>
        <translation>Wie sich das Panel öffnet, schließt und aussieht, und wie Brindlet startet.</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Arrangements of the panel to switch between, by hand or by screen.</source>
        <translation>Anordnungen des Panels, zwischen denen Sie von Hand oder je nach Bildschirm wechseln.</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Your files, and the folders you keep at hand as tabs.</source>
        <translation>Ihre Dateien und die Ordner, die Sie als Tabs griffbereit halten.</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Where your notes live, and how the list and the editor behave.</source>
        <translation>Wo Ihre Notizen liegen und wie sich Liste und Editor verhalten.</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>Zwischenablage</translation>
    </message>
    <message>
        <source>What the history keeps, for how long, and what it never keeps.</source>
        <translation>Was der Verlauf behält, wie lange, und was er nie behält.</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Which calendars show, the next meeting in the tray, and reminders.</source>
        <translation>Welche Kalender erscheinen, das nächste Meeting im Infobereich und Erinnerungen.</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Web pages as tools, and how many keep running in the background.</source>
        <translation>Webseiten als Werkzeuge, und wie viele im Hintergrund weiterlaufen.</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Every key Brindlet listens to. Click one to change it.</source>
        <translation>Jede Taste, auf die Brindlet hört. Klicken Sie auf eine, um sie zu ändern.</translation>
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
    <name>WebEngineLoader</name>
    <message>
        <source>Web views are off: Brindlet runs as root, where the web engine cannot start its sandbox. Run Brindlet as your own user to see them.</source>
        <translation>Web-Ansichten sind aus: Brindlet läuft als root, wo die Web-Engine ihre Sandbox nicht starten kann. Starten Sie Brindlet als Ihr eigener Benutzer, um sie zu sehen.</translation>
    </message>
</context>
<context>
    <name>WelcomeNote</name>
    <message>
        <source>Welcome to Notes</source>
        <extracomment>Notes: the title (and file name) of the welcome note made on first launch</extracomment>
        <translation>Willkommen bei Notizen</translation>
    </message>
    <message>
        <source>Checked items stay where they are</source>
        <extracomment>Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts</extracomment>
        <translation>Abgehakte Einträge bleiben, wo sie sind</translation>
    </message>
    <message>
        <source>Click a box to check it</source>
        <extracomment>Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts</extracomment>
        <translation>Klicken Sie auf ein Kästchen, um es abzuhaken</translation>
    </message>
    <message>
        <source>Notes are plain Markdown files, one per note, so any other app can open them too.</source>
        <extracomment>Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts</extracomment>
        <translation>Notizen sind einfache Markdown-Dateien, eine pro Notiz, sodass jedes andere Programm sie ebenfalls öffnen kann.</translation>
    </message>
    <message>
        <source>The basics</source>
        <extracomment>Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts</extracomment>
        <translation>Die Grundlagen</translation>
    </message>
    <message>
        <source>Type `#` and a space at the start of a line for a title, `##` for a heading.</source>
        <extracomment>Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts</extracomment>
        <translation>Tippen Sie `#` und ein Leerzeichen am Zeilenanfang für einen Titel, `##` für eine Überschrift.</translation>
    </message>
    <message>
        <source>**Bold** with Ctrl+B, *italic* with Ctrl+I, ~~strikethrough~~ with Ctrl+Shift+X, `code` with Ctrl+E.</source>
        <extracomment>Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts</extracomment>
        <translation>**Fett** mit Strg+B, *kursiv* mit Strg+I, ~~durchgestrichen~~ mit Strg+Umschalt+X, `Code` mit Strg+E.</translation>
    </message>
    <message>
        <source>Lists continue when you press Enter; Tab nests an item, Shift+Tab moves it back out.</source>
        <extracomment>Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts</extracomment>
        <translation>Listen gehen weiter, wenn Sie die Eingabetaste drücken; Tab rückt einen Eintrag ein, Umschalt+Tab wieder aus.</translation>
    </message>
    <message>
        <source>Checklists</source>
        <extracomment>Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts</extracomment>
        <translation>Checklisten</translation>
    </message>
    <message>
        <source>Like this one</source>
        <extracomment>Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts</extracomment>
        <translation>So wie dieser</translation>
    </message>
    <message>
        <source>Tables</source>
        <extracomment>Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts</extracomment>
        <translation>Tabellen</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <extracomment>Notes: a heading in the welcome note’s table of shortcuts</extracomment>
        <translation>Kürzel</translation>
    </message>
    <message>
        <source>Does</source>
        <extracomment>Notes: a heading in the welcome note’s table of shortcuts (what a shortcut does)</extracomment>
        <translation>Bewirkt</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <extracomment>Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts</extracomment>
        <translation>Strg+N</translation>
    </message>
    <message>
        <source>New note</source>
        <extracomment>Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts</extracomment>
        <translation>Neue Notiz</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <extracomment>Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts</extracomment>
        <translation>Strg+F</translation>
    </message>
    <message>
        <source>Find in the note</source>
        <extracomment>Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts</extracomment>
        <translation>In der Notiz suchen</translation>
    </message>
    <message>
        <source>Your notes live in a folder you can choose in Settings, for example a synced folder.</source>
        <extracomment>Notes: a line of the welcome note made on first launch; keep the Markdown marks and the shortcuts</extracomment>
        <translation>Ihre Notizen liegen in einem Ordner, den Sie in den Einstellungen wählen können, zum Beispiel in einem synchronisierten Ordner.</translation>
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
    <name>brindlet::AdvancedSections</name>
    <message>
        <source>Advanced</source>
        <extracomment>Settings: the bar that shows a pane&apos;s less common options</extracomment>
        <translation>Erweitert</translation>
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
    <name>brindlet::CalendarAccessView</name>
    <message>
        <source>Your calendars, here</source>
        <extracomment>Calendar column while the calendar store is first reached: its title</extracomment>
        <translation>Ihre Kalender, hier</translation>
    </message>
    <message>
        <source>Brindlet can show your calendars here and the next meeting beside its icon in the tray.</source>
        <extracomment>Calendar column while the calendar store is first reached</extracomment>
        <translation>Brindlet kann hier Ihre Kalender zeigen und das nächste Meeting neben seinem Symbol im Systembereich.</translation>
    </message>
    <message>
        <source>No access to your calendars</source>
        <extracomment>Calendar column when the calendars cannot be read: its title</extracomment>
        <translation>Kein Zugriff auf Ihre Kalender</translation>
    </message>
    <message>
        <source>Brindlet reads your calendars through Evolution Data Server, which is not running or not installed.</source>
        <extracomment>Calendar column when the calendars cannot be read</extracomment>
        <translation>Brindlet liest Ihre Kalender über Evolution Data Server, der nicht läuft oder nicht installiert ist.</translation>
    </message>
    <message>
        <source>Try Again</source>
        <extracomment>Button: asks the calendar store again</extracomment>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>brindlet::CalendarController</name>
    <message>
        <source>Calendar</source>
        <extracomment>The Calendar column&apos;s name</extracomment>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Calendars</source>
        <extracomment>Calendar column: header button that shows or hides calendars</extracomment>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Calendars in “%1” (Alt-click shows only one)</source>
        <extracomment>Calendar column: tooltip of the calendars button while a calendar set is open</extracomment>
        <translation>Kalender in „%1“ (Alt-Klick zeigt nur einen)</translation>
    </message>
    <message>
        <source>Show or hide calendars (Alt-click shows only one)</source>
        <extracomment>Calendar column: tooltip of the calendars button</extracomment>
        <translation>Kalender zeigen oder ausblenden (Alt-Klick zeigt nur einen)</translation>
    </message>
    <message>
        <source>Search Events</source>
        <extracomment>Calendar column: header button and shortcut that search events</extracomment>
        <translation>Termine suchen</translation>
    </message>
    <message>
        <source>Search titles, places and notes</source>
        <extracomment>Calendar column: tooltip of the search button</extracomment>
        <translation>Titel, Orte und Notizen durchsuchen</translation>
    </message>
    <message>
        <source>Refresh Calendars</source>
        <extracomment>Calendar column: header button that fetches new events</extracomment>
        <translation>Kalender aktualisieren</translation>
    </message>
    <message>
        <source>Fetch new events</source>
        <extracomment>Calendar column: tooltip of the refresh button</extracomment>
        <translation>Neue Termine abrufen</translation>
    </message>
    <message>
        <source>New Event</source>
        <extracomment>Calendar column: header button that makes an event</extracomment>
        <translation>Neuer Termin</translation>
    </message>
    <message>
        <source>New event</source>
        <extracomment>Calendar column: tooltip of the new-event button</extracomment>
        <translation>Neuer Termin</translation>
    </message>
    <message>
        <source>Shown in “%1”</source>
        <extracomment>Calendar column: first line of the calendars menu while a set is open</extracomment>
        <translation>Gezeigt in „%1“</translation>
    </message>
    <message>
        <source>Show All</source>
        <extracomment>Calendar column: calendars menu item that shows every calendar again</extracomment>
        <translation>Alle zeigen</translation>
    </message>
    <message>
        <source>Default</source>
        <extracomment>Calendar column: tooltip of the Default set tab</extracomment>
        <translation>Standard</translation>
    </message>
    <message>
        <source>The calendars you haven&apos;t hidden</source>
        <translation>Die Kalender, die Sie nicht ausgeblendet haben</translation>
    </message>
    <message>
        <source>No calendars</source>
        <extracomment>Calendar column: tooltip of a set tab whose calendars are all gone</extracomment>
        <translation>Keine Kalender</translation>
    </message>
    <message>
        <source>New Calendar Set</source>
        <extracomment>Calendar column: tooltip of the header&apos;s add button</extracomment>
        <translation>Neue Kalendergruppe</translation>
    </message>
    <message>
        <source>New Calendar Set…</source>
        <extracomment>Calendar column: menu item that makes a calendar set</extracomment>
        <translation>Neue Kalendergruppe …</translation>
    </message>
    <message>
        <source>Calendar sets</source>
        <extracomment>Calendar column: accessibility name of the set tabs; tooltip of the open tab when only it fits</extracomment>
        <translation>Kalendergruppen</translation>
    </message>
    <message>
        <source>Choose a calendar set</source>
        <translation>Kalendergruppe wählen</translation>
    </message>
    <message>
        <source>Delete %1…</source>
        <extracomment>Calendar column: set tab menu item; the set&apos;s name in quotation marks</extracomment>
        <translation>%1 löschen …</translation>
    </message>
    <message>
        <source>Edit %1…</source>
        <extracomment>Calendar column: menu item that edits a calendar set; the set&apos;s name in quotation marks</extracomment>
        <translation>%1 bearbeiten …</translation>
    </message>
    <message>
        <source>Delete the calendar set %1?</source>
        <extracomment>Calendar column: question before a calendar set is deleted; the set&apos;s name in quotation marks</extracomment>
        <translation>Kalendergruppe %1 löschen?</translation>
    </message>
    <message>
        <source>Your calendars and their events stay as they are.</source>
        <extracomment>Calendar column: explanation under the question before a calendar set is deleted</extracomment>
        <translation>Ihre Kalender und ihre Termine bleiben, wie sie sind.</translation>
    </message>
    <message>
        <source>Delete</source>
        <extracomment>Calendar: buttons of the question before an event or reminder is deleted</extracomment>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>No calendars in %1</source>
        <extracomment>Calendar: a day list while the open calendar set shows no calendar; the set&apos;s name in quotation marks</extracomment>
        <translation>Keine Kalender in %1</translation>
    </message>
    <message>
        <source>No events</source>
        <extracomment>Calendar: a day without events</extracomment>
        <translation>Keine Termine</translation>
    </message>
    <message>
        <source>New Events In</source>
        <extracomment>Calendar column: submenu of the calendars menu that picks the calendar for new events</extracomment>
        <translation>Neue Termine in</translation>
    </message>
    <message>
        <source>Save this repeating event</source>
        <extracomment>Calendar: question before a change to a repeating event is saved</extracomment>
        <translation>Diesen wiederkehrenden Termin sichern</translation>
    </message>
    <message>
        <source>Change only this event, or this and all future events?</source>
        <extracomment>Calendar: explanation under the question before a change to a repeating event</extracomment>
        <translation>Nur diesen Termin ändern oder diesen und alle künftigen?</translation>
    </message>
    <message>
        <source>Save for This Event</source>
        <extracomment>Calendar: buttons of the question before a change to a repeating event</extracomment>
        <translation>Für diesen Termin sichern</translation>
    </message>
    <message>
        <source>Save for Future Events</source>
        <translation>Für künftige Termine sichern</translation>
    </message>
    <message>
        <source>Delete this repeating event</source>
        <extracomment>Calendar: question before a repeating event is deleted</extracomment>
        <translation>Diesen wiederkehrenden Termin löschen</translation>
    </message>
    <message>
        <source>Delete only this event, or this and all future events?</source>
        <extracomment>Calendar: explanation under the question before a repeating event is deleted</extracomment>
        <translation>Nur diesen Termin löschen oder diesen und alle künftigen?</translation>
    </message>
    <message>
        <source>Delete This Event</source>
        <extracomment>Calendar: buttons of the question before a repeating event is deleted</extracomment>
        <translation>Diesen Termin löschen</translation>
    </message>
    <message>
        <source>Delete All Future Events</source>
        <translation>Alle künftigen Termine löschen</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <extracomment>Calendar: question before an event or reminder is deleted</extracomment>
        <translation>„%1“ löschen?</translation>
    </message>
    <message>
        <source>Show Details</source>
        <extracomment>Calendar: menu item that shows an event or reminder that cannot be changed</extracomment>
        <translation>Details zeigen</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten …</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <extracomment>Calendar: menu item that makes a copy of an event at the same time</extracomment>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>Join</source>
        <extracomment>Calendar: menu item that joins the event&apos;s online meeting</extracomment>
        <translation>Teilnehmen</translation>
    </message>
    <message>
        <source>Open in Calendar</source>
        <extracomment>Calendar: opens the event in the calendar application chosen in Settings</extracomment>
        <translation>Im Kalender öffnen</translation>
    </message>
    <message>
        <source>Copy Call Link</source>
        <extracomment>Calendar: menu item that copies the event&apos;s meeting link</extracomment>
        <translation>Besprechungslink kopieren</translation>
    </message>
    <message>
        <source>Copy Details</source>
        <extracomment>Calendar: menu item that copies the title, time, place and link of an event as text</extracomment>
        <translation>Details kopieren</translation>
    </message>
    <message>
        <source>Add Invitees in Calendar…</source>
        <extracomment>Calendar: menu item that opens the event in the calendar application to invite people</extracomment>
        <translation>Teilnehmer im Kalender hinzufügen …</translation>
    </message>
    <message>
        <source>Delete…</source>
        <extracomment>Calendar: menu item and button that deletes an event or reminder</extracomment>
        <translation>Löschen …</translation>
    </message>
    <message>
        <source>Mark as Not Completed</source>
        <extracomment>Calendar: menu item that marks a done reminder as still to do</extracomment>
        <translation>Als nicht erledigt markieren</translation>
    </message>
    <message>
        <source>Mark as Completed</source>
        <translation>Als erledigt markieren</translation>
    </message>
    <message>
        <source>There is no calendar to add events to.</source>
        <extracomment>Calendar: message when no calendar can take a new event</extracomment>
        <translation>Es gibt keinen Kalender, zu dem Termine hinzugefügt werden können.</translation>
    </message>
    <message>
        <source>The event ends before it starts.</source>
        <extracomment>Event form: error on Save</extracomment>
        <translation>Der Termin endet, bevor er beginnt.</translation>
    </message>
    <message>
        <source>Saved in “%1”. That calendar is hidden here.</source>
        <translation>In „%1“ gespeichert. Dieser Kalender ist hier ausgeblendet.</translation>
    </message>
</context>
<context>
    <name>brindlet::CalendarPane</name>
    <message>
        <source>Allow Access…</source>
        <translation>Zugriff erlauben …</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Zugriff</translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>To show your calendars, and save the events you make in the Calendar tool.</source>
        <translation>Um Ihre Kalender zu zeigen und die Ereignisse zu sichern, die Sie im Kalender-Werkzeug anlegen.</translation>
    </message>
    <message>
        <source>Tray</source>
        <translation>Infobereich</translation>
    </message>
    <message>
        <source>Next meeting next to the tray icon</source>
        <translation>Nächstes Meeting neben dem Symbol im Infobereich</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Erinnerungen</translation>
    </message>
    <message>
        <source>Remind me of events</source>
        <translation>An Ereignisse erinnern</translation>
    </message>
    <message>
        <source>A card at the top right a minute before an event and when it starts, with Join for online meetings.</source>
        <translation>Eine Karte oben rechts eine Minute vor einem Ereignis und zu Beginn, mit „Teilnehmen“ für Online-Meetings.</translation>
    </message>
    <message>
        <source>Show it</source>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Only meetings with a call link</source>
        <translation>Nur Meetings mit Anruflink</translation>
    </message>
    <message>
        <source>Calendars for the tray</source>
        <translation>Kalender für den Infobereich</translation>
    </message>
    <message>
        <source>Open events in</source>
        <translation>Ereignisse öffnen in</translation>
    </message>
</context>
<context>
    <name>brindlet::CalendarPaneModel</name>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
</context>
<context>
    <name>brindlet::CalendarSearchView</name>
    <message>
        <source>Search events</source>
        <extracomment>Calendar search: placeholder and accessibility name of the field</extracomment>
        <translation>Termine suchen</translation>
    </message>
    <message>
        <source>Earlier</source>
        <extracomment>Calendar search: heading above the events that have ended</extracomment>
        <translation>Früher</translation>
    </message>
    <message>
        <source>Search titles, places and notes, a year back and a year ahead.</source>
        <extracomment>Calendar search: hint while the field is empty</extracomment>
        <translation>Titel, Orte und Notizen durchsuchen, ein Jahr zurück und ein Jahr voraus.</translation>
    </message>
    <message>
        <source>No events found</source>
        <extracomment>Calendar search: nothing matches</extracomment>
        <translation>Keine Termine gefunden</translation>
    </message>
</context>
<context>
    <name>brindlet::CalendarSetForm</name>
    <message>
        <source>Edit Calendar Set</source>
        <extracomment>Calendar set form: title while a set is edited / made</extracomment>
        <translation>Kalendergruppe bearbeiten</translation>
    </message>
    <message>
        <source>New Calendar Set</source>
        <translation>Neue Kalendergruppe</translation>
    </message>
    <message>
        <source>Name, like Work or Family</source>
        <extracomment>Calendar set form: placeholder of the name field</extracomment>
        <translation>Name, etwa Arbeit oder Familie</translation>
    </message>
    <message>
        <source>Name</source>
        <extracomment>Calendar set form: accessibility name of the name field</extracomment>
        <translation>Name</translation>
    </message>
    <message>
        <source>New events in</source>
        <extracomment>Calendar set form: label of the calendar for new events</extracomment>
        <translation>Neue Termine in</translation>
    </message>
    <message>
        <source>New calendars don&apos;t join a set by themselves.</source>
        <extracomment>Calendar set form: note under the calendar for new events</extracomment>
        <translation>Neue Kalender kommen nicht von selbst in eine Gruppe.</translation>
    </message>
    <message>
        <source>Save</source>
        <extracomment>Calendar set form: button that keeps an edited / a new set</extracomment>
        <translation>Sichern</translation>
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
    <name>brindlet::ClipActionButton</name>
    <message>
        <source>Plain</source>
        <extracomment>Clipboard: hover button that pastes or copies text without its formatting</extracomment>
        <translation>Unformatiert</translation>
    </message>
    <message>
        <source>Formatted</source>
        <extracomment>History window: hover button that pastes text with its formatting</extracomment>
        <translation>Formatiert</translation>
    </message>
</context>
<context>
    <name>brindlet::ClipDetailView</name>
    <message>
        <source>Edit</source>
        <extracomment>Edits the clip&apos;s text</extracomment>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Discard</source>
        <extracomment>Throws away the changes to the clip&apos;s text</extracomment>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>•••••••• This clip is concealed: it came from a password manager, and goes again after a minute and a half.</source>
        <translation>•••••••• Dieser Clip ist verborgen: Er kam aus einem Passwortmanager und verschwindet nach anderthalb Minuten wieder.</translation>
    </message>
    <message>
        <source>concealed</source>
        <extracomment>A password, so its length is not shown</extracomment>
        <translation>verborgen</translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 Pixel</translation>
    </message>
    <message>
        <source>%1 characters</source>
        <translation>%1 Zeichen</translation>
    </message>
    <message>
        <source>showing the start</source>
        <translation>nur der Anfang</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>aus %1</translation>
    </message>
</context>
<context>
    <name>brindlet::ClipRowView</name>
    <message>
        <source>Copied</source>
        <extracomment>Shown a moment on a clip that went back onto the clipboard</extracomment>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>Remove from “%1”</source>
        <extracomment>Clipboard: takes a clip out of one of your lists; the value is the list’s name</extracomment>
        <translation>Aus „%1“ entfernen</translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>•••••••• Concealed</source>
        <extracomment>A password’s place in the list of clips</extracomment>
        <translation>•••••••• Verborgen</translation>
    </message>
    <message>
        <source>Just now</source>
        <extracomment>Clipboard: when a clip was copied</extracomment>
        <translation>Gerade eben</translation>
    </message>
    <message>
        <source>%1 min ago</source>
        <extracomment>Clipboard: when a clip was copied</extracomment>
        <translation>vor %1 Min.</translation>
    </message>
    <message>
        <source>Concealed clip</source>
        <translation>Verborgener Clip</translation>
    </message>
    <message>
        <source>Text: %1</source>
        <extracomment>Accessibility: a plain text clip; the value is the start of its text</extracomment>
        <translation>Text: %1</translation>
    </message>
    <message>
        <source>Formatted text: %1</source>
        <extracomment>Accessibility: a formatted text clip; the value is the start of its text</extracomment>
        <translation>Formatierter Text: %1</translation>
    </message>
    <message>
        <source>Link: %1</source>
        <extracomment>Accessibility: a link clip; the value is the link</extracomment>
        <translation>Link: %1</translation>
    </message>
    <message>
        <source>Image: %1</source>
        <extracomment>Accessibility: an image clip; the value is its description, such as “Image 640 × 480”</extracomment>
        <translation>Bild: %1</translation>
    </message>
    <message>
        <source>Color: %1</source>
        <extracomment>Accessibility: a color clip; the value is the color as hex</extracomment>
        <translation>Farbe: %1</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <extracomment>Accessibility: a clip of copied files; the value is their paths</extracomment>
        <translation>Dateien: %1</translation>
    </message>
</context>
<context>
    <name>brindlet::ClipTableView</name>
    <message>
        <source>Clips</source>
        <extracomment>Accessibility: the list of clips</extracomment>
        <translation>Clips</translation>
    </message>
</context>
<context>
    <name>brindlet::ClipboardColumnView</name>
    <message>
        <source>Search clips</source>
        <translation>Clips durchsuchen</translation>
    </message>
    <message>
        <source>The clipboard history could not be saved.</source>
        <translation>Der Verlauf der Zwischenablage konnte nicht gesichert werden.</translation>
    </message>
</context>
<context>
    <name>brindlet::ClipboardController</name>
    <message>
        <source>Clipboard</source>
        <extracomment>The name of the Clipboard column</extracomment>
        <translation>Zwischenablage</translation>
    </message>
    <message>
        <source>History</source>
        <extracomment>Clipboard: the tab with everything copied</extracomment>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Everything you copied</source>
        <translation>Alles, was Sie kopiert haben</translation>
    </message>
    <message>
        <source>Favorites</source>
        <extracomment>Clipboard: the tab with the clips kept</extracomment>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Clips you keep</source>
        <translation>Clips, die Sie behalten</translation>
    </message>
    <message>
        <source>Rename…</source>
        <extracomment>Clipboard tab menu: renames one of your lists</extracomment>
        <translation>Umbenennen …</translation>
    </message>
    <message>
        <source>Delete %1…</source>
        <extracomment>Clipboard tab menu: removes one of your lists; the value is its name</extracomment>
        <translation>%1 löschen …</translation>
    </message>
    <message>
        <source>New List</source>
        <extracomment>Clipboard: the tooltip of + after the tabs, which makes a list of clips of your own
----------
Clipboard: the title of the dialog that makes a list of clips of your own</extracomment>
        <translation>Neue Liste</translation>
    </message>
    <message>
        <source>New List…</source>
        <extracomment>Clipboard menu item: makes a list of clips of your own, a tab beside Favorites</extracomment>
        <translation>Neue Liste …</translation>
    </message>
    <message>
        <source>Lists</source>
        <extracomment>Accessibility: the tabs in the Clipboard header (History, Favorites and your lists)</extracomment>
        <translation>Listen</translation>
    </message>
    <message>
        <source>Choose a list</source>
        <extracomment>Clipboard: the tooltip of the open tab when only it shows in a narrow column</extracomment>
        <translation>Liste wählen</translation>
    </message>
    <message>
        <source>The clipboard history could not be saved.</source>
        <translation>Der Verlauf der Zwischenablage konnte nicht gesichert werden.</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>The clipboard history is kept in memory only.</source>
        <translation>Der Verlauf der Zwischenablage wird nur im Speicher gehalten.</translation>
    </message>
    <message>
        <source>Its file is damaged and could not be set aside, so it is not written over. What you copy now is gone when Brindlet quits.</source>
        <translation>Seine Datei ist beschädigt und konnte nicht beiseitegelegt werden, daher wird sie nicht überschrieben. Was Sie jetzt kopieren, ist beim Beenden von Brindlet verloren.</translation>
    </message>
    <message>
        <source>No matches</source>
        <extracomment>A search found nothing</extracomment>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>No favorites yet. Click a clip’s star, or + to make one.</source>
        <translation>Noch keine Favoriten. Klicken Sie auf den Stern eines Clips oder auf +, um einen anzulegen.</translation>
    </message>
    <message>
        <source>Nothing in this list yet. Drag a clip onto its tab, or right-click one to add it.</source>
        <translation>Diese Liste ist noch leer. Ziehen Sie einen Clip auf ihren Tab oder fügen Sie ihn per Rechtsklick hinzu.</translation>
    </message>
    <message>
        <source>The history is off (Settings → Clipboard).</source>
        <translation>Der Verlauf ist aus (Einstellungen → Zwischenablage).</translation>
    </message>
    <message>
        <source>Capture is off on this desktop</source>
        <extracomment>Clipboard column: the desktop (native Wayland) shows no other application&apos;s copies</extracomment>
        <translation>Auf diesem Desktop wird nichts aufgenommen</translation>
    </message>
    <message>
        <source>Nothing copied yet. Everything you copy shows here.</source>
        <translation>Noch nichts kopiert. Alles, was Sie kopieren, erscheint hier.</translation>
    </message>
    <message>
        <source>Paused</source>
        <extracomment>Clipboard header pill: copies are not kept for now</extracomment>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>Paused: copies are not kept. Click to keep them again.</source>
        <translation>Pausiert: Kopien werden nicht behalten. Klicken Sie, um sie wieder zu behalten.</translation>
    </message>
    <message>
        <source>Keeping</source>
        <extracomment>Clipboard header pill: copies are being kept</extracomment>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Keeping what you copy. Click to pause until you click again or Brindlet restarts.</source>
        <translation>Was Sie kopieren, wird behalten. Klicken Sie, um bis zum nächsten Klick oder Neustart von Brindlet zu pausieren.</translation>
    </message>
    <message>
        <source>Off</source>
        <extracomment>Clipboard header pill: the history is turned off</extracomment>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Hide Clips</source>
        <translation>Clips verbergen</translation>
    </message>
    <message>
        <source>Show All Clips</source>
        <translation>Alle Clips zeigen</translation>
    </message>
    <message>
        <source>Blur the clips again</source>
        <translation>Die Clips wieder verwischen</translation>
    </message>
    <message>
        <source>Show every clip until the panel closes</source>
        <translation>Alle Clips zeigen, bis sich das Panel schließt</translation>
    </message>
    <message>
        <source>New Favorite</source>
        <translation>Neuer Favorit</translation>
    </message>
    <message>
        <source>Make a favorite by hand</source>
        <translation>Einen Favoriten von Hand anlegen</translation>
    </message>
    <message>
        <source>New Clip</source>
        <extracomment>Clipboard: makes a clip by hand in one of your lists</extracomment>
        <translation>Neuer Clip</translation>
    </message>
    <message>
        <source>Make a clip by hand in this list</source>
        <translation>Einen Clip von Hand in dieser Liste anlegen</translation>
    </message>
    <message>
        <source>New Clip in %1</source>
        <translation>Neuer Clip in %1</translation>
    </message>
    <message>
        <source>Copy without formatting (Alt+Return or Alt-click)</source>
        <translation>Ohne Formatierung kopieren (Alt+Eingabe oder Alt-Klick)</translation>
    </message>
    <message>
        <source>Copy as %1</source>
        <extracomment>Clipboard menu item: copies a color written another way, such as “rgb(255, 87, 51)”</extracomment>
        <translation>Als %1 kopieren</translation>
    </message>
    <message>
        <source>Copy</source>
        <extracomment>Clipboard menu item: puts the clip back on the clipboard</extracomment>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy Without Formatting</source>
        <translation>Ohne Formatierung kopieren</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Im Dateimanager zeigen</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>Link öffnen</translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <source>Remove from %1</source>
        <translation>Aus %1 entfernen</translation>
    </message>
    <message>
        <source>Move to</source>
        <extracomment>Clipboard menu: a submenu with the lists a kept clip can move to</extracomment>
        <translation>Verschieben nach</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>Add to</source>
        <extracomment>Clipboard menu: a submenu with your lists a clip can be kept in</extracomment>
        <translation>Hinzufügen zu</translation>
    </message>
    <message>
        <source>Name…</source>
        <extracomment>Clipboard menu item: give a favorite a short name</extracomment>
        <translation>Name …</translation>
    </message>
    <message>
        <source>Delete</source>
        <extracomment>Clipboard menu item: removes the clip
----------
Button: removes the list of clips</extracomment>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>A tab of its own beside Favorites. Drag clips onto it, or right-click a clip to add it.</source>
        <translation>Ein eigener Tab neben den Favoriten. Ziehen Sie Clips darauf oder fügen Sie einen per Rechtsklick hinzu.</translation>
    </message>
    <message>
        <source>Add</source>
        <extracomment>Button: makes the new list of clips</extracomment>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Rename %1</source>
        <extracomment>Clipboard: the title of the dialog that renames one of your lists</extracomment>
        <translation>%1 umbenennen</translation>
    </message>
    <message>
        <source>Rename</source>
        <extracomment>Button: renames the list of clips</extracomment>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Delete the list %1?</source>
        <extracomment>Clipboard: asks before removing one of your lists; the value is its name</extracomment>
        <translation>Die Liste %1 löschen?</translation>
    </message>
    <message>
        <source>Its %1 clips go to Favorites.</source>
        <extracomment>Clipboard: what happens to the clips of a list that is deleted</extracomment>
        <translation>Ihre %1 Clips kommen zu den Favoriten.</translation>
    </message>
    <message>
        <source>Name This Favorite</source>
        <translation>Diesen Favoriten benennen</translation>
    </message>
    <message>
        <source>A short name shows under the clip and can be searched.</source>
        <translation>Ein kurzer Name erscheint unter dem Clip und lässt sich suchen.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>The clipboard history could not be read.</source>
        <extracomment>Clipboard column: the stored history was damaged (for example cut short by a full disk)</extracomment>
        <translation>Der Verlauf der Zwischenablage konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>No clips could be recovered from it.</source>
        <translation>Daraus konnten keine Clips wiederhergestellt werden.</translation>
    </message>
    <message numerus="yes">
        <source>%n clips were recovered from it.</source>
        <translation>
            <numerusform>%n Clip wurde daraus wiederhergestellt.</numerusform>
            <numerusform>%n Clips wurden daraus wiederhergestellt.</numerusform>
        </translation>
    </message>
    <message>
        <source>It was set aside as “%1”. %2 Click to dismiss.</source>
        <extracomment>%1 is a file name in the Clipboard folder of the data folder; %2 says how many clips came back</extracomment>
        <translation>Er wurde als „%1“ beiseitegelegt. %2 Zum Schließen klicken.</translation>
    </message>
    <message numerus="yes">
        <source>History damaged: %n clips recovered</source>
        <extracomment>Clipboard column: the stored history was damaged, and %n clips were read back from it</extracomment>
        <translation>
            <numerusform>Verlauf beschädigt: %n Clip wiederhergestellt</numerusform>
            <numerusform>Verlauf beschädigt: %n Clips wiederhergestellt</numerusform>
        </translation>
    </message>
    <message>
        <source>History damaged: 1 clip recovered</source>
        <extracomment>Clipboard column: the stored history was damaged, and one clip was read back from it</extracomment>
        <translation>Verlauf beschädigt: 1 Clip wiederhergestellt</translation>
    </message>
    <message>
        <source>1 clip was recovered from it.</source>
        <translation>1 Clip wurde daraus wiederhergestellt.</translation>
    </message>
    <message>
        <source>Set aside as %1</source>
        <extracomment>Clipboard column: the second line of the notice of a damaged history; %1 is where the damaged file lies now, such as ~/.local/share/Brindlet/Clipboard/history.damaged-2026-03-15T09-05-07Z.json</extracomment>
        <translation>Beiseitegelegt als %1</translation>
    </message>
</context>
<context>
    <name>brindlet::ClipboardPane</name>
    <message>
        <source>History window with %1</source>
        <translation>Verlaufsfenster mit %1</translation>
    </message>
    <message>
        <source>History window with its shortcut (none set)</source>
        <translation>Verlaufsfenster mit seinem Kurzbefehl (keiner festgelegt)</translation>
    </message>
    <message>
        <source>Clear History…</source>
        <translation>Verlauf löschen …</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Behalten</translation>
    </message>
    <message>
        <source>Blur clips until the pointer is on one</source>
        <translation>Clips unscharf zeigen, bis der Zeiger auf einem ist</translation>
    </message>
    <message>
        <source>Clear the history</source>
        <translation>Den Verlauf löschen</translation>
    </message>
    <message>
        <source>Favorites and your own lists stay.</source>
        <translation>Favoriten und Ihre eigenen Listen bleiben.</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Berechtigungen</translation>
    </message>
    <message>
        <source>Paste into apps</source>
        <translation>In Apps einsetzen</translation>
    </message>
    <message>
        <source>Only the history window uses this. Without it the clip goes onto the clipboard.</source>
        <translation>Nur das Verlaufsfenster braucht das. Ohne kommt der Clip in die Zwischenablage.</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>Keep repeated copies</source>
        <translation>Wiederholte Kopien behalten</translation>
    </message>
    <message>
        <source>Copying something again gives it a place of its own. When this is off, it moves to the top.</source>
        <translation>Nochmals Kopiertes bekommt einen eigenen Platz. Ist das aus, rückt es nach oben.</translation>
    </message>
    <message>
        <source>How a copied color pastes into other apps.</source>
        <translation>Wie eine kopierte Farbe in anderen Apps eingesetzt wird.</translation>
    </message>
    <message>
        <source>History window</source>
        <translation>Verlaufsfenster</translation>
    </message>
    <message>
        <source>Paste when you let go</source>
        <translation>Beim Loslassen einsetzen</translation>
    </message>
    <message>
        <source>Choose when you let go</source>
        <translation>Beim Loslassen auswählen</translation>
    </message>
    <message>
        <source>Keep holding the keys, press V or the arrows to choose, and let go to paste.</source>
        <translation>Halten Sie die Tasten, wählen Sie mit V oder den Pfeiltasten und lassen Sie los, um einzusetzen.</translation>
    </message>
    <message>
        <source>Keep holding the keys, press V or the arrows to choose, and let go to put the clip on the clipboard.</source>
        <translation>Halten Sie die Tasten, wählen Sie mit V oder den Pfeiltasten und lassen Sie los, um den Clip in die Zwischenablage zu legen.</translation>
    </message>
    <message>
        <source>Paste without formatting</source>
        <translation>Ohne Formatierung einsetzen</translation>
    </message>
    <message>
        <source>Add App…</source>
        <translation>App hinzufügen …</translation>
    </message>
    <message>
        <source>Restore Standard List</source>
        <translation>Standardliste wiederherstellen</translation>
    </message>
    <message>
        <source>Never keep copies from</source>
        <translation>Nie Kopien behalten von</translation>
    </message>
    <message>
        <source>Passwords that password managers mark as secret are never written to disk, from any app.</source>
        <translation>Passwörter, die Passwortmanager als geheim markieren, werden nie auf die Festplatte geschrieben, aus keiner App.</translation>
    </message>
    <message>
        <source>Limits</source>
        <translation>Grenzen</translation>
    </message>
    <message>
        <source>Largest text</source>
        <translation>Größter Text</translation>
    </message>
    <message>
        <source>Largest image</source>
        <translation>Größtes Bild</translation>
    </message>
    <message>
        <source>Not on this computer</source>
        <translation>Nicht auf diesem Computer</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Erlaubt</translation>
    </message>
    <message>
        <source>Needs X11</source>
        <translation>Braucht X11</translation>
    </message>
</context>
<context>
    <name>brindlet::ClipboardPaneModel</name>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Copies made in this app will never be kept.</source>
        <translation>Kopien aus dieser App werden nie behalten.</translation>
    </message>
    <message>
        <source>Applications (*.desktop)</source>
        <translation>Programme (*.desktop)</translation>
    </message>
    <message>
        <source>Clear the clipboard history?</source>
        <translation>Den Verlauf der Zwischenablage löschen?</translation>
    </message>
    <message>
        <source>Favorites and your own lists stay.</source>
        <translation>Favoriten und Ihre eigenen Listen bleiben.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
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
    <name>brindlet::ConflictPromptView</name>
    <message>
        <source>Name conflict</source>
        <extracomment>Files: the inline question about a taken name</extracomment>
        <translation>Namenskonflikt</translation>
    </message>
    <message>
        <source>An item named “%1” already exists in “%2”. Replace it? The one there goes to the Trash.</source>
        <extracomment>Files: a name is taken; the first value is the item’s name, the second the folder’s</extracomment>
        <translation>Ein Objekt namens „%1“ gibt es in „%2“ bereits. Ersetzen? Das vorhandene kommt in den Papierkorb.</translation>
    </message>
    <message>
        <source>Apply to all</source>
        <extracomment>Checkbox: the same answer for the other taken names</extracomment>
        <translation>Für alle übernehmen</translation>
    </message>
    <message>
        <source>Stop</source>
        <extracomment>Button: stop here; the items after this one are not copied or moved</extracomment>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Skip</source>
        <extracomment>Button: leave this item out</extracomment>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>Replace</source>
        <extracomment>Button: replace the item that has the name</extracomment>
        <translation>Ersetzen</translation>
    </message>
</context>
<context>
    <name>brindlet::DayButton</name>
    <message>
        <source>Today, %1</source>
        <extracomment>A day: today and its date (Today, October 25)</extracomment>
        <translation>Heute, %1</translation>
    </message>
    <message>
        <source>Tomorrow, %1</source>
        <extracomment>A day: tomorrow and its date (Tomorrow, October 26)</extracomment>
        <translation>Morgen, %1</translation>
    </message>
    <message>
        <source>Yesterday, %1</source>
        <extracomment>A day: yesterday and its date (Yesterday, October 24)</extracomment>
        <translation>Gestern, %1</translation>
    </message>
    <message>
        <source>Today</source>
        <extracomment>A day: today</extracomment>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <extracomment>A day: tomorrow</extracomment>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <extracomment>A day: yesterday</extracomment>
        <translation>Gestern</translation>
    </message>
</context>
<context>
    <name>brindlet::DayCellView</name>
    <message>
        <source>%1, today, has events</source>
        <extracomment>Calendar: accessibility name of a day in the month</extracomment>
        <translation>%1, heute, hat Termine</translation>
    </message>
    <message>
        <source>%1, today</source>
        <translation>%1, heute</translation>
    </message>
    <message>
        <source>%1, has events</source>
        <translation>%1, hat Termine</translation>
    </message>
</context>
<context>
    <name>brindlet::DayEventsView</name>
    <message>
        <source>New Event</source>
        <extracomment>Calendar: menu item and button that makes an event</extracomment>
        <translation>Neuer Termin</translation>
    </message>
    <message>
        <source>No events</source>
        <extracomment>Calendar: a day without events</extracomment>
        <translation>Keine Termine</translation>
    </message>
</context>
<context>
    <name>brindlet::DayListRules</name>
    <message>
        <source>All day</source>
        <comment>Calendar: the time of an all-day event in the day&apos;s list</comment>
        <translation>Ganztägig</translation>
    </message>
    <message>
        <source>Until %1</source>
        <comment>Calendar: an event that began on an earlier day, and its end time (Until 10:00)</comment>
        <translation>Bis %1</translation>
    </message>
    <message>
        <source>From %1</source>
        <comment>Calendar: an event that ends on a later day, and its start time (From 22:00)</comment>
        <translation>Ab %1</translation>
    </message>
    <message>
        <source>Now</source>
        <comment>Calendar: after the time of an event that is going on (10:00 – 11:00 · Now)</comment>
        <translation>Jetzt</translation>
    </message>
    <message>
        <source>in %1 min</source>
        <comment>Calendar: after the time of the next event, how soon it starts (10:00 – 11:00 · in 20 min)</comment>
        <translation>in %1 Min.</translation>
    </message>
    <message>
        <source>Reminder</source>
        <comment>Calendar: shown above a reminder&apos;s title in the day&apos;s list (09:00 · Reminder)</comment>
        <translation>Erinnerung</translation>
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
        <source>The calendar service is not answering, so nothing was saved. Try again once it is back.</source>
        <extracomment>Calendar: error on saving, moving or deleting while the calendar service (Evolution Data Server) does not answer; the form keeps what was typed</extracomment>
        <translation>Der Kalenderdienst antwortet nicht, darum wurde nichts gespeichert. Versuchen Sie es noch einmal, sobald er wieder da ist.</translation>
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
    <message>
        <source>The change could not be recorded on the disk.</source>
        <extracomment>Calendar: error on moving an event or reminder to another calendar when its plan cannot be written to the disk first</extracomment>
        <translation>Die Änderung konnte nicht auf dem Datenträger festgehalten werden.</translation>
    </message>
</context>
<context>
    <name>brindlet::EventFormView</name>
    <message>
        <source>Title</source>
        <extracomment>Event and reminder form: placeholder of the title field</extracomment>
        <translation>Titel</translation>
    </message>
    <message>
        <source>All-day</source>
        <extracomment>Event form: row with the switch for an all-day event</extracomment>
        <translation>Ganztägig</translation>
    </message>
    <message>
        <source>Starts</source>
        <extracomment>Event form: row with the start day and time</extracomment>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Ends</source>
        <extracomment>Event form: row with the end day and time</extracomment>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Add place or call link</source>
        <extracomment>Event form: placeholder of the place field (a call link is a Zoom or Teams address)</extracomment>
        <translation>Ort oder Anruf-Link hinzufügen</translation>
    </message>
    <message>
        <source>Calendar</source>
        <extracomment>Event form: row with the calendar the event is in</extracomment>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Add notes or URL</source>
        <extracomment>Event and reminder form: placeholder of the notes field</extracomment>
        <translation>Notizen oder URL hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>Button</extracomment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <extracomment>Event and reminder form: button</extracomment>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Close</source>
        <extracomment>Event and reminder form: button for one that cannot be changed</extracomment>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Event</source>
        <extracomment>Calendar form: makes an event (beside Reminder)</extracomment>
        <translation>Termin</translation>
    </message>
    <message>
        <source>Reminder</source>
        <extracomment>Calendar form: makes a reminder (beside Event)</extracomment>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Repeat</source>
        <extracomment>Event and reminder form: row with how it repeats</extracomment>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Alert</source>
        <extracomment>Event form: row with the alert before the event</extracomment>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Join</source>
        <extracomment>Button: joins an online meeting</extracomment>
        <translation>Teilnehmen</translation>
    </message>
    <message>
        <source>Date</source>
        <extracomment>Reminder form: row with the day it is due</extracomment>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <extracomment>Reminder form: row with the time it is due</extracomment>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Early reminder</source>
        <extracomment>Reminder form: row with a reminder before its time</extracomment>
        <translation>Frühe Erinnerung</translation>
    </message>
    <message>
        <source>List</source>
        <extracomment>Reminder form: row with the list of reminders it is in</extracomment>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Priority</source>
        <extracomment>Reminder form: row with its priority</extracomment>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Delete…</source>
        <extracomment>Calendar: menu item and button that deletes an event or reminder</extracomment>
        <translation>Löschen …</translation>
    </message>
    <message>
        <source>Open in Calendar</source>
        <extracomment>Calendar: opens the event in the calendar application chosen in Settings</extracomment>
        <translation>Im Kalender öffnen</translation>
    </message>
    <message>
        <source>Brindlet adds reminders to your task lists, and shows them on their day here.</source>
        <extracomment>Reminder form before access to reminders is given</extracomment>
        <translation>Brindlet fügt Erinnerungen zu Ihren Aufgabenlisten hinzu und zeigt sie hier an ihrem Tag.</translation>
    </message>
    <message>
        <source>Allow Access</source>
        <extracomment>Button: asks for access to calendars or reminders</extracomment>
        <translation>Zugriff erlauben</translation>
    </message>
    <message>
        <source>No access to your task lists. Brindlet reads them through Evolution Data Server, which is not running or not installed.</source>
        <extracomment>Reminder form when the task lists cannot be read</extracomment>
        <translation>Kein Zugriff auf Ihre Aufgabenlisten. Brindlet liest sie über Evolution Data Server, der nicht läuft oder nicht installiert ist.</translation>
    </message>
    <message>
        <source>Try Again</source>
        <extracomment>Button: asks again for access to reminders</extracomment>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Type the time like 10:30, 1030 or 9 am.</source>
        <extracomment>Reminder form: error on Save; the examples are what the time field understands (24-hour times, English am and pm)</extracomment>
        <translation>Geben Sie die Uhrzeit wie 10:30, 1030 oder 9 am ein.</translation>
    </message>
    <message>
        <source>There is no list to add reminders to.</source>
        <extracomment>Reminder form: error on Save without a list that can be changed</extracomment>
        <translation>Es gibt keine Liste, zu der Erinnerungen hinzugefügt werden können.</translation>
    </message>
    <message>
        <source>Type the times like 10:30, 1030 or 9 am.</source>
        <extracomment>Event form: error on Save; the examples are what the time fields understand (24-hour times, English am and pm)</extracomment>
        <translation>Geben Sie die Uhrzeiten wie 10:30, 1030 oder 9 am ein.</translation>
    </message>
    <message>
        <source>Only the start of these notes is shown: they are too long to change here.</source>
        <extracomment>Event and reminder form: under notes too long to show whole</extracomment>
        <translation>Nur der Anfang dieser Notizen wird gezeigt: Sie sind zu lang, um sie hier zu ändern.</translation>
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
    <name>brindlet::EventRowView</name>
    <message>
        <source>New Event</source>
        <extracomment>Calendar: the name of an event without a title</extracomment>
        <translation>Neuer Termin</translation>
    </message>
    <message>
        <source>Join</source>
        <extracomment>Button: joins an online meeting</extracomment>
        <translation>Beitreten</translation>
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
    <name>brindlet::FilesColumnView</name>
    <message>
        <source>Remove Tab</source>
        <translation>Tab entfernen</translation>
    </message>
</context>
<context>
    <name>brindlet::FilesController</name>
    <message>
        <source>Remove Tab</source>
        <translation>Tab entfernen</translation>
    </message>
    <message>
        <source>Use Standard Folder</source>
        <translation>Standardordner verwenden</translation>
    </message>
    <message>
        <source>Files</source>
        <extracomment>The name of the Files column
----------
Files: the first tab, of Brindlet’s own folder or the one chosen in Settings</extracomment>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Brindlet’s own folder</source>
        <translation>Brindlets eigener Ordner</translation>
    </message>
    <message>
        <source>Add Folder as Tab</source>
        <extracomment>Files: the tooltip of + after the folder tabs</extracomment>
        <translation>Ordner als Tab hinzufügen</translation>
    </message>
    <message>
        <source>Add Folder as Tab…</source>
        <translation>Ordner als Tab hinzufügen …</translation>
    </message>
    <message>
        <source>Drop files here</source>
        <translation>Dateien hier ablegen</translation>
    </message>
    <message>
        <source>No matches</source>
        <extracomment>A search found nothing</extracomment>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>untitled folder</source>
        <extracomment>The name of a new folder, as in Finder (lowercase there)</extracomment>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Choose a folder to show as a tab in Files.</source>
        <translation>Wählen Sie einen Ordner, der als Tab in „Dateien“ erscheinen soll.</translation>
    </message>
    <message>
        <source>“%1” could not be added.</source>
        <extracomment>Files: a folder could not be added as a tab</extracomment>
        <translation>„%1“ konnte nicht hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Use Folder</source>
        <translation>Ordner verwenden</translation>
    </message>
    <message>
        <source>Search</source>
        <extracomment>Files header button</extracomment>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Search this folder</source>
        <translation>Diesen Ordner durchsuchen</translation>
    </message>
    <message>
        <source>View</source>
        <extracomment>Files header button and menu: how the files show</extracomment>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>View as icons%1 or as a list%2, and icon size</source>
        <extracomment>Tooltip; each value is empty or a shortcut in brackets with a space before it</extracomment>
        <translation>Als Symbole%1 oder als Liste%2 zeigen, und Symbolgröße</translation>
    </message>
    <message>
        <source>Sort By</source>
        <translation>Sortieren nach</translation>
    </message>
    <message>
        <source>Sort by name, kind, date or size, with folders on top</source>
        <translation>Nach Name, Art, Datum oder Größe sortieren, Ordner zuerst</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>New folder</source>
        <extracomment>Tooltip of the New Folder button</extracomment>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Remove “%1” Tab</source>
        <extracomment>Menu item; the value is the tab’s folder name</extracomment>
        <translation>Tab „%1“ entfernen</translation>
    </message>
    <message>
        <source>as Icons</source>
        <extracomment>View menu: show files as icons</extracomment>
        <translation>als Symbole</translation>
    </message>
    <message>
        <source>as List</source>
        <extracomment>View menu: show files as a list</extracomment>
        <translation>als Liste</translation>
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
        <source>Ascending</source>
        <extracomment>Sort menu: order</extracomment>
        <translation>Aufsteigend</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Absteigend</translation>
    </message>
    <message>
        <source>Folders on Top</source>
        <translation>Ordner zuerst</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Im Dateimanager zeigen</translation>
    </message>
    <message>
        <source>Moving “%1” to the Trash…</source>
        <translation>„%1“ wird in den Papierkorb verschoben …</translation>
    </message>
    <message>
        <source>Moving %1 items to the Trash…</source>
        <translation>%1 Objekte werden in den Papierkorb verschoben …</translation>
    </message>
    <message>
        <source>Compressing “%1”…</source>
        <translation>„%1“ wird komprimiert …</translation>
    </message>
    <message>
        <source>Compressing %1 items…</source>
        <translation>%1 Objekte werden komprimiert …</translation>
    </message>
    <message>
        <source>Copying “%1”…</source>
        <translation>„%1“ wird kopiert …</translation>
    </message>
    <message>
        <source>Moving “%1”…</source>
        <translation>„%1“ wird bewegt …</translation>
    </message>
    <message>
        <source>Copying %1 items…</source>
        <translation>%1 Objekte werden kopiert …</translation>
    </message>
    <message>
        <source>Moving %1 items…</source>
        <translation>%1 Objekte werden bewegt …</translation>
    </message>
    <message>
        <source>“%1” was skipped: an item with that name is already in “%2”.</source>
        <extracomment>Files: an item was left out because its name is taken and the column was not shown; the first value is the item’s name, the second the folder’s</extracomment>
        <translation>„%1“ wurde übersprungen: In „%2“ gibt es schon ein Objekt mit diesem Namen.</translation>
    </message>
    <message>
        <source>A folder can’t go into itself</source>
        <translation>Ein Ordner kann nicht in sich selbst</translation>
    </message>
    <message>
        <source>Already in %1</source>
        <extracomment>Drop label: the items are in this folder already</extracomment>
        <translation>Schon in %1</translation>
    </message>
    <message>
        <source>Move to %1</source>
        <extracomment>Drop label: dropping moves the items into this folder</extracomment>
        <translation>Nach %1 bewegen</translation>
    </message>
    <message>
        <source>Copy to %1</source>
        <extracomment>Drop label: dropping copies the items into this folder</extracomment>
        <translation>Nach %1 kopieren</translation>
    </message>
    <message>
        <source>Image</source>
        <extracomment>The file name (before .png) of a picture dropped into Files</extracomment>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Adding “%1”…</source>
        <translation>„%1“ wird hinzugefügt …</translation>
    </message>
    <message>
        <source>Link</source>
        <extracomment>The file name (before .desktop) of a web link without a title or host</extracomment>
        <translation>Link</translation>
    </message>
    <message>
        <source>link</source>
        <extracomment>Files: what a dropped link without a name or host is called in “Downloading “link”…”</extracomment>
        <translation>Link</translation>
    </message>
    <message>
        <source>Downloading “%1”…</source>
        <translation>„%1“ wird geladen …</translation>
    </message>
    <message>
        <source>“%1” could not be downloaded: %2</source>
        <extracomment>Files: the second value is the system’s message</extracomment>
        <translation>„%1“ konnte nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>Paste Items</source>
        <translation>Objekte einsetzen</translation>
    </message>
    <message>
        <source>Show “%1” in File Manager</source>
        <extracomment>Menu item; the value is the folder shown in Files</extracomment>
        <translation>„%1“ im Dateimanager zeigen</translation>
    </message>
    <message>
        <source>Open</source>
        <extracomment>Button: open the items with the chosen app
----------
Menu item: opens the selected items</extracomment>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Rename</source>
        <extracomment>Menu item: rename the selected item</extracomment>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Compress “%1”</source>
        <extracomment>Menu item; the value is the item’s name</extracomment>
        <translation>„%1“ komprimieren</translation>
    </message>
    <message>
        <source>Compress %1 Items</source>
        <translation>%1 Objekte komprimieren</translation>
    </message>
    <message>
        <source>Copy “%1”</source>
        <extracomment>Menu item: copies the items to the clipboard; the value is the name or the number of items</extracomment>
        <translation>„%1“ kopieren</translation>
    </message>
    <message>
        <source>Copy %1 Items</source>
        <translation>%1 Objekte kopieren</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>In den Papierkorb verschieben</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <extracomment>Open With menu: the app that opens the items by default; the value is its name</extracomment>
        <translation>%1 (Standard)</translation>
    </message>
    <message>
        <source>Other…</source>
        <extracomment>Open With menu: choose another app</extracomment>
        <translation>Andere …</translation>
    </message>
    <message>
        <source>Applications (*.desktop)</source>
        <translation>Programme (*.desktop)</translation>
    </message>
    <message>
        <source>Open With</source>
        <translation>Öffnen mit</translation>
    </message>
    <message>
        <source>Quick Look</source>
        <extracomment>Menu item: previews the selected items</extracomment>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>“%1” was moved or deleted by another program.</source>
        <extracomment>Files: the item whose name was being edited was moved away or deleted by another program</extracomment>
        <translation>„%1“ wurde von einem anderen Programm verschoben oder gelöscht.</translation>
    </message>
</context>
<context>
    <name>brindlet::FilesIconView</name>
    <message>
        <source>Files</source>
        <extracomment>The name of the Files column</extracomment>
        <translation>Dateien</translation>
    </message>
</context>
<context>
    <name>brindlet::FilesItemModel</name>
    <message>
        <source>Today at %1</source>
        <translation>Heute um %1</translation>
    </message>
    <message>
        <source>Yesterday at %1</source>
        <translation>Gestern um %1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Änderungsdatum</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Collapse Folder</source>
        <extracomment>Files list: the triangle of an open folder</extracomment>
        <translation>Ordner zuklappen</translation>
    </message>
    <message>
        <source>Expand Folder</source>
        <extracomment>Files list: the triangle of a closed folder</extracomment>
        <translation>Ordner aufklappen</translation>
    </message>
</context>
<context>
    <name>brindlet::FilesListView</name>
    <message>
        <source>Files</source>
        <extracomment>The name of the Files column</extracomment>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Name</source>
        <extracomment>Accessibility: the field to rename an item</extracomment>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>brindlet::FilesPane</name>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Ordner hinzufügen …</translation>
    </message>
    <message>
        <source>Files tab</source>
        <translation>Tab „Dateien“</translation>
    </message>
    <message>
        <source>Changing the folder moves nothing: each folder keeps its own files.</source>
        <translation>Ein anderer Ordner verschiebt nichts: Jeder Ordner behält seine Dateien.</translation>
    </message>
    <message>
        <source>Folder tabs</source>
        <translation>Ordner-Tabs</translation>
    </message>
    <message>
        <source>In the Files tool</source>
        <translation>Im Dateien-Werkzeug</translation>
    </message>
    <message>
        <source>In the file manager</source>
        <translation>In der Dateiverwaltung</translation>
    </message>
    <message>
        <source>Folders open</source>
        <translation>Ordner öffnen sich</translation>
    </message>
    <message>
        <source>Keep folders on top when sorting</source>
        <translation>Ordner beim Sortieren oben halten</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
</context>
<context>
    <name>brindlet::FilesPaneModel</name>
    <message>
        <source>Standard (in Brindlet’s own folder)</source>
        <translation>Standard (in Brindlets eigenem Ordner)</translation>
    </message>
    <message>
        <source>Use for Files Tab</source>
        <translation>Für Tab „Dateien“ verwenden</translation>
    </message>
    <message>
        <source>Choose the folder the Files tab shows.</source>
        <translation>Wählen Sie den Ordner, den der Tab „Dateien“ zeigt.</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Choose a folder to show as a tab in Files.</source>
        <translation>Wählen Sie einen Ordner, der in „Dateien“ als Tab erscheint.</translation>
    </message>
</context>
<context>
    <name>brindlet::FilesSearchBar</name>
    <message>
        <source>Search this folder</source>
        <extracomment>Placeholder of the search field over the files</extracomment>
        <translation>Diesen Ordner durchsuchen</translation>
    </message>
    <message>
        <source>Search files</source>
        <translation>Dateien durchsuchen</translation>
    </message>
</context>
<context>
    <name>brindlet::FilesStateView</name>
    <message>
        <source>More</source>
        <extracomment>Accessibility: a ⋯ button that opens a menu</extracomment>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Locate…</source>
        <extracomment>Button: find a folder that moved</extracomment>
        <translation>Suchen …</translation>
    </message>
    <message>
        <source>Choose where this folder is now.</source>
        <translation>Wählen Sie, wo dieser Ordner jetzt ist.</translation>
    </message>
    <message>
        <source>Remove Tab</source>
        <translation>Tab entfernen</translation>
    </message>
    <message>
        <source>Folder not found</source>
        <translation>Ordner nicht gefunden</translation>
    </message>
    <message>
        <source>In Brindlet’s own folder: %1</source>
        <extracomment>Files: where a missing folder was; the value is its path inside the app’s folder</extracomment>
        <translation>In Brindlets eigenem Ordner: %1</translation>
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
    <name>brindlet::FolderTabList</name>
    <message>
        <source>No folder tabs yet.</source>
        <translation>Noch keine Ordner-Tabs.</translation>
    </message>
    <message>
        <source>Remove this tab. The folder itself stays where it is.</source>
        <translation>Diesen Tab entfernen. Der Ordner selbst bleibt, wo er ist.</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
</context>
<context>
    <name>brindlet::FormattingBar</name>
    <message>
        <source>Paragraph style</source>
        <translation>Absatzstil</translation>
    </message>
    <message>
        <source>More formatting</source>
        <translation>Weitere Formate</translation>
    </message>
    <message>
        <source>Paragraph Style</source>
        <translation>Absatzstil</translation>
    </message>
</context>
<context>
    <name>brindlet::GeneralPaneModel</name>
    <message>
        <source>Brindlet looks for a new version once a day and asks before installing it.</source>
        <translation>Brindlet sucht einmal am Tag nach einer neuen Version und fragt, bevor es sie installiert.</translation>
    </message>
    <message>
        <source>Updates come through the software centre.</source>
        <translation>Updates kommen über die Softwareverwaltung.</translation>
    </message>
    <message>
        <source>The settings could not be saved.</source>
        <translation>Die Einstellungen konnten nicht gesichert werden.</translation>
    </message>
    <message>
        <source>Their file is damaged and could not be set aside, so it is not written over. Nothing was changed.</source>
        <translation>Ihre Datei ist beschädigt und konnte nicht beiseitegelegt werden, daher wird sie nicht überschrieben. Nichts wurde geändert.</translation>
    </message>
    <message>
        <source>Export Settings</source>
        <extracomment>Title of the panel that exports the settings</extracomment>
        <translation>Einstellungen exportieren</translation>
    </message>
    <message>
        <source>Brindlet Settings</source>
        <extracomment>The file name proposed for exported settings</extracomment>
        <translation>Brindlet-Einstellungen</translation>
    </message>
    <message>
        <source>Brindlet settings (*.%1)</source>
        <translation>Brindlet-Einstellungen (*.%1)</translation>
    </message>
    <message>
        <source>The settings could not be written as a file.</source>
        <translation>Die Einstellungen konnten nicht als Datei geschrieben werden.</translation>
    </message>
    <message>
        <source>Import Settings</source>
        <extracomment>Title of the panel that imports settings</extracomment>
        <translation>Einstellungen importieren</translation>
    </message>
    <message>
        <source>%1 was made by a newer Brindlet.</source>
        <translation>%1 wurde mit einem neueren Brindlet erstellt.</translation>
    </message>
    <message>
        <source>Update Brindlet to import it.</source>
        <translation>Aktualisiere Brindlet, um sie zu importieren.</translation>
    </message>
    <message>
        <source>%1 does not contain Brindlet settings.</source>
        <translation>%1 enthält keine Brindlet-Einstellungen.</translation>
    </message>
    <message>
        <source>Choose a file made with Export Settings.</source>
        <translation>Wählen Sie eine Datei, die mit „Einstellungen exportieren“ erstellt wurde.</translation>
    </message>
    <message>
        <source>Replace all settings with the ones in %1?</source>
        <translation>Alle Einstellungen durch die aus %1 ersetzen?</translation>
    </message>
    <message>
        <source>Brindlet restarts to use them. Your clipboard history and sign-ins stay as they are.</source>
        <translation>Brindlet startet neu, um sie zu verwenden. Ihr Zwischenablageverlauf und Ihre Anmeldungen bleiben, wie sie sind.</translation>
    </message>
    <message>
        <source>Replace and Restart</source>
        <translation>Ersetzen und neu starten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Reset everything?</source>
        <translation>Alles zurücksetzen?</translation>
    </message>
    <message>
        <source>Reset all settings?</source>
        <translation>Alle Einstellungen zurücksetzen?</translation>
    </message>
    <message>
        <source>Brindlet goes back to how it starts: your pages and folder tabs go, and so do profiles, shortcuts, the look and every option. The pages&apos; sign-ins go with them. Your notes, files and clipboard history stay. Brindlet restarts.</source>
        <translation>Brindlet wird wie beim ersten Start: Ihre Seiten und Ordner-Tabs werden entfernt, ebenso Profile, Kurzbefehle, das Aussehen und alle Optionen. Die Anmeldungen der Seiten gehen mit. Ihre Notizen, Dateien und der Zwischenablageverlauf bleiben. Brindlet startet neu.</translation>
    </message>
    <message>
        <source>Every option goes back to how Brindlet starts: profiles, the panel&apos;s arrangement, shortcuts and the look. Your pages and folder tabs stay, and so do your notes, files and clipboard history. Profiles other than Default go, with their own sign-ins. Brindlet restarts.</source>
        <translation>Alle Optionen werden wie beim ersten Start: Profile, die Anordnung des Panels, Kurzbefehle und das Aussehen. Ihre Seiten und Ordner-Tabs bleiben, ebenso Ihre Notizen, Dateien und der Zwischenablageverlauf. Profile außer „Standard“ werden entfernt, mit ihren eigenen Anmeldungen. Brindlet startet neu.</translation>
    </message>
    <message>
        <source>Reset and Restart</source>
        <translation>Zurücksetzen und neu starten</translation>
    </message>
</context>
<context>
    <name>brindlet::HistoryClipList</name>
    <message>
        <source>Clips</source>
        <extracomment>Accessibility: the list of clips</extracomment>
        <translation>Clips</translation>
    </message>
</context>
<context>
    <name>brindlet::HistoryKeysFooter</name>
    <message>
        <source>Esc</source>
        <extracomment>History window keys: the Escape key&apos;s cap</extracomment>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Ctrl ←→</source>
        <extracomment>History window keys: the cap of Ctrl with the left and right arrows</extracomment>
        <translation>Strg ←→</translation>
    </message>
    <message>
        <source>to the clipboard</source>
        <extracomment>History window keys: Return puts the clip on the clipboard (pasting is not possible)</extracomment>
        <translation>in die Zwischenablage</translation>
    </message>
    <message>
        <source>let go to paste</source>
        <extracomment>History window keys: letting go of Shift pastes</extracomment>
        <translation>loslassen zum Einsetzen</translation>
    </message>
    <message>
        <source>paste</source>
        <extracomment>History window keys: Return pastes</extracomment>
        <translation>einsetzen</translation>
    </message>
    <message>
        <source>choose</source>
        <extracomment>History window keys: the arrows choose a clip</extracomment>
        <translation>wählen</translation>
    </message>
    <message>
        <source>lists</source>
        <extracomment>History window keys: Ctrl with the arrows switches between History, Favorites and your own lists</extracomment>
        <translation>Listen</translation>
    </message>
    <message>
        <source>options</source>
        <extracomment>History window keys: the arrows choose one of a clip’s buttons, such as HEX or Plain</extracomment>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Shift</source>
        <extracomment>History window keys: the Shift key&apos;s cap</extracomment>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>cancel</source>
        <extracomment>History window keys: Esc closes the window</extracomment>
        <translation>abbrechen</translation>
    </message>
    <message>
        <source>Pasting into other applications needs an X11 session. The clip goes onto the clipboard; paste it with Ctrl+V.</source>
        <translation>Das Einsetzen in andere Programme braucht eine X11-Sitzung. Der Clip kommt in die Zwischenablage; setzen Sie ihn mit Strg+V ein.</translation>
    </message>
    <message>
        <source>The clip goes onto the clipboard. Paste it with Ctrl+V.</source>
        <translation>Der Clip kommt in die Zwischenablage. Setzen Sie ihn mit Strg+V ein.</translation>
    </message>
</context>
<context>
    <name>brindlet::HistoryPanel</name>
    <message>
        <source>Clipboard History</source>
        <extracomment>The history window&apos;s title, which window lists and screen readers show</extracomment>
        <translation>Zwischenablage-Verlauf</translation>
    </message>
</context>
<context>
    <name>brindlet::HistoryTabButton</name>
    <message>
        <source>selected</source>
        <extracomment>Accessibility: the chosen tab</extracomment>
        <translation>ausgewählt</translation>
    </message>
</context>
<context>
    <name>brindlet::HistoryTabs</name>
    <message>
        <source>Lists</source>
        <extracomment>Accessibility: the History and Favorites tabs of the history window</extracomment>
        <translation>Listen</translation>
    </message>
</context>
<context>
    <name>brindlet::HistoryWindowController</name>
    <message>
        <source>Search clips</source>
        <extracomment>The history window&apos;s search field</extracomment>
        <translation>Clips durchsuchen</translation>
    </message>
    <message>
        <source>History</source>
        <extracomment>Clipboard: the tab with everything copied</extracomment>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Favorites</source>
        <extracomment>Clipboard: the tab with the clips kept</extracomment>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>No matches</source>
        <extracomment>A search found nothing</extracomment>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>Nothing copied yet.</source>
        <translation>Noch nichts kopiert.</translation>
    </message>
    <message>
        <source>No favorites yet.
Click a clip’s star to keep it here.</source>
        <translation>Noch keine Favoriten.
Klicken Sie auf den Stern eines Clips, um ihn hier zu behalten.</translation>
    </message>
    <message>
        <source>Nothing in this list yet.</source>
        <translation>Noch nichts in dieser Liste.</translation>
    </message>
    <message>
        <source>Paste with formatting (Alt+Return or Alt-click)</source>
        <translation>Mit Formatierung einsetzen (Alt+Eingabe oder Alt-Klick)</translation>
    </message>
    <message>
        <source>Paste without formatting (Alt+Return or Alt-click)</source>
        <translation>Ohne Formatierung einsetzen (Alt+Eingabe oder Alt-Klick)</translation>
    </message>
    <message>
        <source>Paste as %1</source>
        <extracomment>History window: hover button that pastes a color written another way, such as “rgb(255, 87, 51)”</extracomment>
        <translation>Als %1 einsetzen</translation>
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
    <name>brindlet::LinkPopover</name>
    <message>
        <source>Link address (empty removes the link)</source>
        <translation>Linkadresse (leer entfernt den Link)</translation>
    </message>
    <message>
        <source>Link address</source>
        <translation>Linkadresse</translation>
    </message>
    <message>
        <source>Paste or type an address</source>
        <extracomment>Notes: the field for a link’s web address</extracomment>
        <translation>Adresse einsetzen oder eingeben</translation>
    </message>
</context>
<context>
    <name>brindlet::LoadedCalendarSource</name>
    <message>
        <source>The calendars are unavailable.</source>
        <extracomment>Calendar: error on saving, deleting or completing when the calendars cannot be reached at all</extracomment>
        <translation>Die Kalender sind nicht erreichbar.</translation>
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
    <name>brindlet::MarkdownWebView</name>
    <message>
        <source>Note</source>
        <extracomment>Screen reader: the note being edited</extracomment>
        <translation>Notiz</translation>
    </message>
</context>
<context>
    <name>brindlet::MonthPickerView</name>
    <message>
        <source>Months</source>
        <extracomment>Calendar: accessibility name of the months to pick from</extracomment>
        <translation>Monate</translation>
    </message>
    <message>
        <source>Previous year</source>
        <extracomment>Calendar: button in the months to pick, shows the year before / after</extracomment>
        <translation>Vorheriges Jahr</translation>
    </message>
    <message>
        <source>Next year</source>
        <translation>Nächstes Jahr</translation>
    </message>
</context>
<context>
    <name>brindlet::MonthTitleButton</name>
    <message>
        <source>Go to another month or year</source>
        <extracomment>Calendar: tooltip of the month&apos;s title, a click shows the months to pick</extracomment>
        <translation>Zu einem anderen Monat oder Jahr</translation>
    </message>
</context>
<context>
    <name>brindlet::MonthView</name>
    <message>
        <source>Month</source>
        <extracomment>Calendar: accessibility name of the month view</extracomment>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Previous month</source>
        <extracomment>Calendar: button that shows the month before / after</extracomment>
        <translation>Vorheriger Monat</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Nächster Monat</translation>
    </message>
    <message>
        <source>Today</source>
        <extracomment>Calendar: button that goes to today</extracomment>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Go to today (T)</source>
        <extracomment>Calendar: Today&apos;s tooltip; T is the key that does it, keep it</extracomment>
        <translation>Zu heute (T)</translation>
    </message>
</context>
<context>
    <name>brindlet::NewFavoriteForm</name>
    <message>
        <source>New Favorite</source>
        <translation>Neuer Favorit</translation>
    </message>
    <message>
        <source>Name (optional)</source>
        <extracomment>The favourite&apos;s short name</extracomment>
        <translation>Name (optional)</translation>
    </message>
    <message>
        <source>Add</source>
        <extracomment>Adds the new favourite</extracomment>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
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
    <name>brindlet::NoteEditor</name>
    <message>
        <source>Control character</source>
        <extracomment>Tooltip of an invisible character shown as a dot in the note editor</extracomment>
        <translation>Steuerzeichen</translation>
    </message>
    <message>
        <source>Selection deleted</source>
        <extracomment>Spoken after the selected text of a note was deleted</extracomment>
        <translation>Auswahl gelöscht</translation>
    </message>
    <message>
        <source>current match</source>
        <extracomment>Spoken before the text of the match found in a note</extracomment>
        <translation>aktueller Treffer</translation>
    </message>
    <message>
        <source>on line</source>
        <extracomment>Spoken before the line number of the match found</extracomment>
        <translation>in Zeile</translation>
    </message>
    <message>
        <source>replaced $ matches</source>
        <extracomment>Spoken after replacing every match; $ is the number</extracomment>
        <translation>$ Treffer ersetzt</translation>
    </message>
    <message>
        <source>replaced match on line $</source>
        <extracomment>Spoken after replacing one match; $ is the line number</extracomment>
        <translation>Treffer in Zeile $ ersetzt</translation>
    </message>
    <message>
        <source>Note</source>
        <extracomment>Screen reader: the note being edited</extracomment>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Find options</source>
        <translation>Suchoptionen</translation>
    </message>
    <message>
        <source>Match Case</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Whole Words</source>
        <translation>Ganze Wörter</translation>
    </message>
    <message>
        <source>Show Replace</source>
        <translation>Ersetzen einblenden</translation>
    </message>
    <message>
        <source>Hide Replace</source>
        <translation>Ersetzen ausblenden</translation>
    </message>
    <message>
        <source>Previous match (Shift+Return)</source>
        <translation>Vorheriger Treffer (Umschalt+Eingabe)</translation>
    </message>
    <message>
        <source>Next match (Return)</source>
        <translation>Nächster Treffer (Eingabe)</translation>
    </message>
    <message>
        <source>Done</source>
        <extracomment>Accessibility: the button that closes the find bar</extracomment>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Done (Esc)</source>
        <translation>Fertig (Esc)</translation>
    </message>
    <message>
        <source>Replace</source>
        <extracomment>Find bar button: replaces the selected match</extracomment>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Replace this match</source>
        <translation>Diesen Treffer ersetzen</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Replace every match</source>
        <translation>Jeden Treffer ersetzen</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <extracomment>The selected match and the number of matches in a note, &quot;2 of 7&quot;</extracomment>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1 found</source>
        <extracomment>The number of matches while none is selected, &quot;7 found&quot;</extracomment>
        <translation>%1 gefunden</translation>
    </message>
    <message>
        <source>Copy the code</source>
        <translation>Code kopieren</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>Drag to move this item</source>
        <translation>Ziehen, um diesen Eintrag zu verschieben</translation>
    </message>
    <message>
        <source>Click for column options · drag to move</source>
        <translation>Klicken für Spaltenoptionen · ziehen zum Verschieben</translation>
    </message>
    <message>
        <source>Click for row options · drag to move</source>
        <translation>Klicken für Zeilenoptionen · ziehen zum Verschieben</translation>
    </message>
    <message>
        <source>Table options</source>
        <translation>Tabellenoptionen</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>Link öffnen</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Edit Link…</source>
        <translation>Link bearbeiten …</translation>
    </message>
    <message>
        <source>Insert Row Above</source>
        <translation>Zeile oberhalb einfügen</translation>
    </message>
    <message>
        <source>Insert Row Below</source>
        <translation>Zeile unterhalb einfügen</translation>
    </message>
    <message>
        <source>Delete Row</source>
        <translation>Zeile löschen</translation>
    </message>
    <message>
        <source>Insert Column Left</source>
        <translation>Spalte links einfügen</translation>
    </message>
    <message>
        <source>Insert Column Right</source>
        <translation>Spalte rechts einfügen</translation>
    </message>
    <message>
        <source>Delete Column</source>
        <translation>Spalte löschen</translation>
    </message>
    <message>
        <source>Alignment</source>
        <extracomment>Notes: a table cell’s menu: submenu with Align Left, Center and Right</extracomment>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>Align Left</source>
        <extracomment>Notes: a table cell’s menu: aligns the column</extracomment>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Align Center</source>
        <extracomment>Notes: a table cell’s menu: aligns the column</extracomment>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align Right</source>
        <extracomment>Notes: a table cell’s menu: aligns the column</extracomment>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Delete Table</source>
        <translation>Tabelle löschen</translation>
    </message>
    <message>
        <source>Next</source>
        <extracomment>Find bar button: goes to the next match</extracomment>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>Previous</source>
        <extracomment>Find bar button: goes to the previous match</extracomment>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <source>Select All</source>
        <extracomment>Find bar button: selects every match</extracomment>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Regular Expression</source>
        <extracomment>Find bar option: the text searched for is a regular expression</extracomment>
        <translation>Regulärer Ausdruck</translation>
    </message>
    <message>
        <source>Replace All</source>
        <extracomment>Find bar button: replaces every match</extracomment>
        <translation>Alle ersetzen</translation>
    </message>
    <message>
        <source>Go to line</source>
        <extracomment>The field that moves the caret to a line number</extracomment>
        <translation>Gehe zu Zeile</translation>
    </message>
    <message>
        <source>Go</source>
        <extracomment>Button: moves the caret to the line number typed</extracomment>
        <translation>Los</translation>
    </message>
    <message>
        <source>Typed while the page did not answer, and not in the text above, as where they went is not known:</source>
        <extracomment>Notes: above the keys typed while the note&apos;s page did not answer, in a rescued note&apos;s text</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindlet::NoteEditorView</name>
    <message>
        <source>The note editor cannot be shown: its web module is missing or damaged.</source>
        <translation>Der Notizeditor kann nicht angezeigt werden: Sein Webmodul fehlt oder ist beschädigt.</translation>
    </message>
</context>
<context>
    <name>brindlet::NoteRowDelegate</name>
    <message>
        <source>Remove from Favorites</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
</context>
<context>
    <name>brindlet::NotesController</name>
    <message>
        <source>Open</source>
        <extracomment>Menu item: opens the note</extracomment>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Umbenennen …</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Im Dateimanager zeigen</translation>
    </message>
    <message>
        <source>Delete…</source>
        <translation>Löschen …</translation>
    </message>
    <message>
        <source>Plain Markdown</source>
        <translation>Reines Markdown</translation>
    </message>
    <message>
        <source>Large notes show as plain Markdown</source>
        <translation>Große Notizen erscheinen als reines Markdown</translation>
    </message>
    <message>
        <source>Rename Note</source>
        <translation>Notiz umbenennen</translation>
    </message>
    <message>
        <source>The note’s file gets this name.</source>
        <translation>Die Datei der Notiz erhält diesen Namen.</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <extracomment>Notes: asks before a note (its title) moves to the Trash</extracomment>
        <translation>„%1“ löschen?</translation>
    </message>
    <message>
        <source>The note moves to the Trash. You can undo this.</source>
        <translation>Die Notiz wandert in den Papierkorb. Das lässt sich widerrufen.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>“%1” could not be saved</source>
        <extracomment>Notes: a note (its file name) could not be saved in the notes folder</extracomment>
        <translation>„%1“ konnte nicht gesichert werden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>So nothing is lost, its text is kept in Brindlet’s own folder as “%1”.</source>
        <extracomment>Notes: where the text of a note that could not be saved was kept (a file name)</extracomment>
        <translation>Damit nichts verloren geht, liegt ihr Text in Brindlets eigenem Ordner als „%1“.</translation>
    </message>
    <message>
        <source>Its text could not be kept anywhere else, so it is on the clipboard: paste it somewhere safe.</source>
        <translation>Ihr Text konnte nirgends sonst aufbewahrt werden und liegt deshalb in der Zwischenablage: Fügen Sie ihn an einem sicheren Ort ein.</translation>
    </message>
    <message>
        <source>“%1” could not be read.</source>
        <extracomment>Notes: a note (its file name) could not be opened</extracomment>
        <translation>„%1“ konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>This note is very large, so it shows as plain text.</source>
        <translation>Diese Notiz ist sehr groß und erscheint deshalb als reiner Text.</translation>
    </message>
    <message>
        <source>“%1” is too large to open here</source>
        <extracomment>Notes: a note (its file name) is too large for the editor</extracomment>
        <translation>„%1“ ist zu groß, um hier geöffnet zu werden</translation>
    </message>
    <message>
        <source>It is %1; notes open here up to %2.</source>
        <extracomment>Notes: the size of a note too large to open, and the largest the editor opens</extracomment>
        <translation>Sie ist %1 groß; hier öffnen sich Notizen bis %2.</translation>
    </message>
    <message>
        <source>Open in Another App</source>
        <translation>In einer anderen App öffnen</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Brindlet’s own folder</source>
        <translation>Brindlets eigener Ordner</translation>
    </message>
    <message>
        <source>Add Folder as Tab</source>
        <translation>Ordner als Tab hinzufügen</translation>
    </message>
    <message>
        <source>Add Folder as Tab…</source>
        <translation>Ordner als Tab hinzufügen …</translation>
    </message>
    <message>
        <source>All Notes</source>
        <translation>Alle Notizen</translation>
    </message>
    <message>
        <source>Back to the list of notes</source>
        <translation>Zurück zur Liste der Notizen</translation>
    </message>
    <message>
        <source>New Note</source>
        <translation>Neue Notiz</translation>
    </message>
    <message>
        <source>New note</source>
        <translation>Neue Notiz</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Search notes</source>
        <translation>Notizen durchsuchen</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>This note</source>
        <translation>Diese Notiz</translation>
    </message>
    <message>
        <source>Remove “%1” Tab</source>
        <extracomment>Notes: the value is the tab&apos;s folder name</extracomment>
        <translation>Tab „%1“ entfernen</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Choose a folder to show as a tab in Notes.</source>
        <translation>Wählen Sie einen Ordner, der in Notizen als Tab erscheint.</translation>
    </message>
    <message>
        <source>Use for Notes</source>
        <translation>Für Notizen verwenden</translation>
    </message>
    <message>
        <source>Choose the folder with your notes.</source>
        <translation>Wählen Sie den Ordner mit Ihren Notizen.</translation>
    </message>
    <message>
        <source>Move into Notes</source>
        <translation>In Notizen verschieben</translation>
    </message>
    <message>
        <source>Copy into Notes</source>
        <translation>In Notizen kopieren</translation>
    </message>
    <message>
        <source>“%1” is not a link that can be opened.</source>
        <extracomment>Notes: a link in a note names nothing that can be opened (the link as written)</extracomment>
        <translation>„%1“ ist kein Link, der sich öffnen lässt.</translation>
    </message>
    <message>
        <source>Show this file in the file manager?</source>
        <translation>Diese Datei im Dateimanager zeigen?</translation>
    </message>
    <message>
        <source>“%1”</source>
        <extracomment>A name in quotes, as the language writes them
----------
Notes: the path of a linked file, in quotes</extracomment>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>Open this link?</source>
        <translation>Diesen Link öffnen?</translation>
    </message>
    <message>
        <source>“%1” opens in another app.</source>
        <extracomment>Notes: a link that another application opens (its first 300 characters)</extracomment>
        <translation>„%1“ wird in einer anderen App geöffnet.</translation>
    </message>
    <message numerus="yes">
        <source>%n notes could not be saved last time</source>
        <translation>
            <numerusform>%n Notiz konnte beim letzten Mal nicht gesichert werden</numerusform>
            <numerusform>%n Notizen konnten beim letzten Mal nicht gesichert werden</numerusform>
        </translation>
    </message>
    <message>
        <source>So nothing was lost, their text is kept in Brindlet’s own folder: %1.</source>
        <extracomment>Notes: where the text of notes not saved last time was kept (their file names, in quotes)</extracomment>
        <translation>Damit nichts verloren ging, wird ihr Text in Brindlets eigenem Ordner aufbewahrt: %1.</translation>
    </message>
    <message>
        <source>So nothing was lost, their text is kept in Brindlet’s own folder: %1 and more.</source>
        <extracomment>Notes: where the text of notes not saved last time was kept (the first few file names, in quotes)</extracomment>
        <translation>Damit nichts verloren ging, wird ihr Text in Brindlets eigenem Ordner aufbewahrt: %1 und weitere.</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Reload the page</source>
        <translation>Seite neu laden</translation>
    </message>
    <message>
        <source>1 note could not be saved last time</source>
        <translation>1 Notiz konnte beim letzten Mal nicht gesichert werden</translation>
    </message>
    <message>
        <source>So nothing was lost, its text is kept in Brindlet’s own folder: %1.</source>
        <extracomment>Notes: where the text of the one note not saved last time was kept (its file name, in quotes)</extracomment>
        <translation>Damit nichts verloren ging, wird ihr Text in Brindlets eigenem Ordner aufbewahrt: %1.</translation>
    </message>
    <message>
        <source>Its text is kept in Brindlet’s own folder: %1.</source>
        <extracomment>Notes: where the text of the one note not saved last time was kept (its file name, in quotes), when its page had stopped answering</extracomment>
        <translation>Ihr Text wird in Brindlets eigenem Ordner aufbewahrt: %1.</translation>
    </message>
    <message>
        <source>Their text is kept in Brindlet’s own folder: %1.</source>
        <extracomment>Notes: where the text of notes not saved last time was kept (their first file names, in quotes), when a page had stopped answering</extracomment>
        <translation>Ihr Text wird in Brindlets eigenem Ordner aufbewahrt: %1.</translation>
    </message>
    <message>
        <source>The page of %1 had stopped answering: its text is as the page last showed it, with the keys typed after that whose effect is sure. The others are listed at its end, apart, as where they went is not known.</source>
        <extracomment>Notes: a rescued note (its file name, in quotes) whose page had stopped answering</extracomment>
        <translation>Die Seite von %1 antwortete nicht mehr: Ihr Text ist so, wie die Seite ihn zuletzt zeigte, mit den danach getippten Tasten, deren Wirkung sicher ist. Die übrigen stehen gesondert an seinem Ende, weil unbekannt ist, wohin sie gingen.</translation>
    </message>
</context>
<context>
    <name>brindlet::NotesLibrary</name>
    <message>
        <source>The notes folder is not available.</source>
        <translation>Der Notizordner ist nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>brindlet::NotesPane</name>
    <message>
        <source>Titles only</source>
        <translation>Nur Titel</translation>
    </message>
    <message numerus="yes">
        <source>%n lines</source>
        <translation>
            <numerusform>%n Zeile</numerusform>
            <numerusform>%n Zeilen</numerusform>
        </translation>
    </message>
    <message>
        <source>Notes folder</source>
        <translation>Notizordner</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Ordner hinzufügen …</translation>
    </message>
    <message>
        <source>Notes apps in tabs</source>
        <translation>Notiz-Apps in Tabs</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Every note is a Markdown file in this folder; .txt files show too. Changing the folder moves nothing.</source>
        <translation>Jede Notiz ist eine Markdown-Datei in diesem Ordner; .txt-Dateien erscheinen auch. Ein anderer Ordner verschiebt nichts.</translation>
    </message>
    <message>
        <source>Folder tabs</source>
        <translation>Ordner-Tabs</translation>
    </message>
    <message>
        <source>Each tab shows the notes in its own folder: keep work and private notes apart, for example. New notes go into the folder shown. A profile can keep its own tabs.</source>
        <translation>Jeder Tab zeigt die Notizen seines Ordners: So trennen Sie etwa Arbeit und Privates. Neue Notizen kommen in den gezeigten Ordner. Ein Profil kann eigene Tabs haben.</translation>
    </message>
    <message>
        <source>Each one is a tab next to your notes. Only the tab you look at stays loaded; sign-ins are kept.</source>
        <translation>Jede ist ein Tab neben Ihren Notizen. Nur der Tab, den Sie ansehen, bleibt geladen; Anmeldungen bleiben erhalten.</translation>
    </message>
    <message>
        <source>Another web address</source>
        <translation>Eine andere Webadresse</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>Formatting bar</source>
        <translation>Formatierungsleiste</translation>
    </message>
    <message>
        <source>Move checked items below the open ones</source>
        <translation>Abgehakte Punkte unter die offenen verschieben</translation>
    </message>
    <message>
        <source>Show plain Markdown</source>
        <translation>Reines Markdown zeigen</translation>
    </message>
    <message>
        <source>Copy with Markdown</source>
        <translation>Mit Markdown kopieren</translation>
    </message>
    <message>
        <source>Off, copied text is plain, without Markdown.</source>
        <translation>Aus: Kopierter Text ist schlicht, ohne Markdown.</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>List beside the note when there is room</source>
        <translation>Liste neben der Notiz, wenn Platz ist</translation>
    </message>
    <message>
        <source>Name notes after their first line</source>
        <translation>Notizen nach ihrer ersten Zeile benennen</translation>
    </message>
    <message>
        <source>When you leave a changed note. New notes are named by date and time.</source>
        <translation>Wenn Sie eine geänderte Notiz verlassen. Neue Notizen heißen nach Datum und Uhrzeit.</translation>
    </message>
</context>
<context>
    <name>brindlet::NotesPaneModel</name>
    <message>
        <source>Standard (in Brindlet’s own folder)</source>
        <translation>Standard (in Brindlets eigenem Ordner)</translation>
    </message>
    <message>
        <source>Use for Notes</source>
        <translation>Für Notizen verwenden</translation>
    </message>
    <message>
        <source>Choose the folder for your notes, for example one in Nextcloud or Dropbox.</source>
        <translation>Wählen Sie den Ordner für Ihre Notizen, etwa einen in Nextcloud oder Dropbox.</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Choose a folder to show as a tab in Notes.</source>
        <translation>Wählen Sie einen Ordner, der in „Notizen“ als Tab erscheint.</translation>
    </message>
</context>
<context>
    <name>brindlet::NotesWebArea</name>
    <message>
        <source>Enter the web address of your notes app in Settings → Notes.</source>
        <translation>Geben Sie die Webadresse Ihrer Notizen-App unter Einstellungen → Notizen ein.</translation>
    </message>
    <message>
        <source>The notes app stopped working. Choose its tab again to load it.</source>
        <extracomment>Notes: a notes web app in a tab of the Notes column stopped working</extracomment>
        <translation>Die Notizen-App funktioniert nicht mehr. Wählen Sie ihren Tab erneut, um sie zu laden.</translation>
    </message>
</context>
<context>
    <name>brindlet::OpenNote</name>
    <message>
        <source>This note was also changed elsewhere. That version is kept as “%1”.</source>
        <translation>Diese Notiz wurde auch anderswo geändert. Diese Fassung ist als „%1“ erhalten.</translation>
    </message>
    <message>
        <source>“%1” is too large to open here</source>
        <extracomment>Notes: a note (its file name) is too large for the editor</extracomment>
        <translation>„%1“ ist zu groß, um hier geöffnet zu werden</translation>
    </message>
</context>
<context>
    <name>brindlet::PageColumnView</name>
    <message>
        <source>This page could not load.
%1</source>
        <extracomment>Shown in place of a page; the reason follows on the next line</extracomment>
        <translation>Diese Seite konnte nicht geladen werden.
%1</translation>
    </message>
</context>
<context>
    <name>brindlet::PageColumnsList</name>
    <message>
        <source>Actions for %1</source>
        <translation>Aktionen für %1</translation>
    </message>
    <message>
        <source>Drag to move the group</source>
        <translation>Ziehen, um die Gruppe zu verschieben</translation>
    </message>
    <message>
        <source>Drag to move; hold Ctrl to put it in the group it is over</source>
        <translation>Ziehen zum Verschieben; Strg halten, um sie in die Gruppe darunter zu legen</translation>
    </message>
    <message>
        <source>Reorder</source>
        <translation>Umordnen</translation>
    </message>
    <message>
        <source>Ungroup</source>
        <translation>Gruppe auflösen</translation>
    </message>
    <message>
        <source>Remove Group</source>
        <translation>Gruppe entfernen</translation>
    </message>
    <message>
        <source>Take Out of Group</source>
        <translation>Aus der Gruppe nehmen</translation>
    </message>
    <message>
        <source>Group With</source>
        <translation>Gruppieren mit</translation>
    </message>
    <message>
        <source>Remove Page</source>
        <translation>Seite entfernen</translation>
    </message>
</context>
<context>
    <name>brindlet::PageForm</name>
    <message>
        <source>Its own sign-in (a second account)</source>
        <translation>Eigene Anmeldung (ein zweites Konto)</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Address, like %1</source>
        <extracomment>Followed by the host of a well-known web app</extracomment>
        <translation>Adresse, etwa %1</translation>
    </message>
    <message>
        <source>Name (optional)</source>
        <translation>Name (optional)</translation>
    </message>
    <message>
        <source>Its cookies and website data are its own: sign in with another account than the other pages of the site.</source>
        <translation>Ihre Cookies und Websitedaten gehören nur ihr: Melden Sie sich mit einem anderen Konto an als bei den anderen Seiten der Website.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>This page cannot be added (64 at most, or the address is too long).</source>
        <translation>Diese Seite kann nicht hinzugefügt werden (höchstens 64, oder die Adresse ist zu lang).</translation>
    </message>
    <message>
        <source>This page cannot be saved (the address is too long).</source>
        <translation>Diese Seite kann nicht gesichert werden (die Adresse ist zu lang).</translation>
    </message>
    <message>
        <source>That is not a web address.</source>
        <translation>Das ist keine Webadresse.</translation>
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
    <message>
        <source>Add a Page</source>
        <translation>Seite hinzufügen</translation>
    </message>
    <message>
        <source>Edit Page</source>
        <translation>Seite bearbeiten</translation>
    </message>
    <message>
        <source>Open in Browser</source>
        <translation>Im Browser öffnen</translation>
    </message>
    <message>
        <source>Reload Icon</source>
        <translation>Symbol neu laden</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten …</translation>
    </message>
    <message>
        <source>Sign Out of %1</source>
        <extracomment>%1 is the name of a page, or a site like example.com</extracomment>
        <translation>Von %1 abmelden</translation>
    </message>
    <message>
        <source>Sign Out of %1…</source>
        <translation>Von %1 abmelden …</translation>
    </message>
    <message>
        <source>Group With</source>
        <translation>Gruppieren mit</translation>
    </message>
    <message>
        <source>Ungroup</source>
        <translation>Gruppierung aufheben</translation>
    </message>
    <message>
        <source>Remove Group</source>
        <translation>Gruppe entfernen</translation>
    </message>
    <message>
        <source>Remove Page</source>
        <translation>Seite entfernen</translation>
    </message>
    <message>
        <source>Sign out of %1?</source>
        <extracomment>%1 is a site like example.com</extracomment>
        <translation>Von %1 abmelden?</translation>
    </message>
    <message>
        <source>Every page of %1 without its own sign-in is signed out, with its cookies and website data.</source>
        <translation>Jede Seite von %1 ohne eigene Anmeldung wird abgemeldet, mit ihren Cookies und Websitedaten.</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <extracomment>Shown under &quot;This page could not load.&quot; when the site did not answer in time.</extracomment>
        <translation>Zeitüberschreitung bei der Anfrage.</translation>
    </message>
    <message>
        <source>Website data could not be removed yet</source>
        <translation>Website-Daten konnten noch nicht entfernt werden</translation>
    </message>
    <message>
        <source>The removal could not be saved: %1. Brindlet keeps trying; the pages of the site wait until their data is gone for good.</source>
        <extracomment>%1 is the system&apos;s reason, like &quot;No space left on device&quot;</extracomment>
        <translation>Das Entfernen konnte nicht gespeichert werden: %1. Brindlet versucht es weiter; die Seiten der Website warten, bis ihre Daten endgültig entfernt sind.</translation>
    </message>
</context>
<context>
    <name>brindlet::PagePopups</name>
    <message>
        <source>Window Opened by a Page</source>
        <translation>Von einer Seite geöffnetes Fenster</translation>
    </message>
</context>
<context>
    <name>brindlet::PageRow</name>
    <message>
        <source>Own sign-in</source>
        <translation>Eigene Anmeldung</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Its own cookies and website data: sign in with another account than the other pages of the site.</source>
        <translation>Eigene Cookies und Websitedaten: mit einem anderen Konto anmelden als die übrigen Seiten der Website.</translation>
    </message>
</context>
<context>
    <name>brindlet::PagesPane</name>
    <message>
        <source>Automatic (%1)</source>
        <extracomment>Pages: as many as the memory of this computer allows (the number)</extracomment>
        <translation>Automatisch (%1)</translation>
    </message>
    <message>
        <source>No pages yet. Add one here, or with + in the panel’s sidebar.</source>
        <translation>Noch keine Seiten. Fügen Sie hier eine hinzu oder mit + in der Seitenleiste des Panels.</translation>
    </message>
    <message>
        <source>Add Page</source>
        <translation>Seite hinzufügen</translation>
    </message>
    <message>
        <source>a web address as a tool</source>
        <translation>eine Webadresse als Werkzeug</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Each page is a tool of its own; a group shows its pages as tabs. Hold Ctrl while dragging a page to put it in a group.</source>
        <translation>Jede Seite ist ein eigenes Werkzeug; eine Gruppe zeigt ihre Seiten als Tabs. Halten Sie beim Ziehen Strg, um eine Seite in eine Gruppe zu legen.</translation>
    </message>
    <message>
        <source>Pages that keep running</source>
        <translation>Seiten, die weiterlaufen</translation>
    </message>
    <message>
        <source>Sign Out…</source>
        <translation>Abmelden …</translation>
    </message>
    <message>
        <source>Every site asks before it opens another app.</source>
        <translation>Jede Website fragt, bevor sie eine andere App öffnet.</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Beyond this, the page viewed longest ago lets go and comes back where it was.</source>
        <translation>Darüber hinaus gibt die am längsten nicht angesehene Seite los und kehrt an dieselbe Stelle zurück.</translation>
    </message>
    <message>
        <source>Load pages shortly after Brindlet starts</source>
        <translation>Seiten kurz nach dem Start von Brindlet laden</translation>
    </message>
    <message>
        <source>Pause sound and video when the panel closes</source>
        <translation>Ton und Video anhalten, wenn sich das Panel schließt</translation>
    </message>
    <message>
        <source>Sign-ins</source>
        <translation>Anmeldungen</translation>
    </message>
    <message>
        <source>Sign out of all pages</source>
        <translation>Von allen Seiten abmelden</translation>
    </message>
    <message>
        <source>Their cookies and website data go too, also those of the notes web apps.</source>
        <translation>Ihre Cookies und Websitedaten verschwinden auch, ebenso die der Notiz-Web-Apps.</translation>
    </message>
    <message>
        <source>Pages of one site share their sign-in.</source>
        <translation>Seiten einer Website teilen ihre Anmeldung.</translation>
    </message>
    <message>
        <source>Sites allowed to open apps</source>
        <translation>Websites, die Apps öffnen dürfen</translation>
    </message>
    <message>
        <source>When you click a link on one of these sites, the app opens without asking. Other sites ask first.</source>
        <translation>Klicken Sie auf einer dieser Websites einen Link, öffnet sich die App ohne Nachfrage. Andere Websites fragen zuerst.</translation>
    </message>
    <message>
        <source>Not on this computer</source>
        <translation>Nicht auf diesem Computer</translation>
    </message>
    <message>
        <source>Ask again before this site opens %1</source>
        <translation>Wieder fragen, bevor diese Website %1 öffnet</translation>
    </message>
    <message>
        <source>Remove %1 for %2</source>
        <translation>%1 für %2 entfernen</translation>
    </message>
</context>
<context>
    <name>brindlet::PagesPaneModel</name>
    <message>
        <source>Sign out of all pages?</source>
        <translation>Von allen Seiten abmelden?</translation>
    </message>
    <message>
        <source>Every page and notes web app is signed out, and their cookies and website data are removed.</source>
        <translation>Alle Seiten und Notiz-Web-Apps werden abgemeldet, und ihre Cookies und Websitedaten werden entfernt.</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Abmelden</translation>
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
    <name>brindlet::PathBarView</name>
    <message>
        <source>Path</source>
        <extracomment>Accessibility: the Files path bar</extracomment>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Go to “%1”. Drop items here to move them into it.</source>
        <translation>Zu „%1“ wechseln. Objekte hier ablegen, um sie hineinzubewegen.</translation>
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
        <source>Screens from %1 px wide</source>
        <translation>Bildschirme ab %1 px Breite</translation>
    </message>
    <message>
        <source>Screens up to %1 px wide</source>
        <translation>Bildschirme bis %1 px Breite</translation>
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
    <name>brindlet::ProfileRow</name>
    <message>
        <source>Settings shown</source>
        <extracomment>Settings › Profiles: the state of a profile&apos;s row</extracomment>
        <translation>Einstellungen gezeigt</translation>
    </message>
    <message>
        <source>Settings hidden</source>
        <translation>Einstellungen ausgeblendet</translation>
    </message>
    <message>
        <source>Shows or hides its settings.</source>
        <extracomment>Settings › Profiles: what clicking a profile&apos;s row does</extracomment>
        <translation>Zeigt oder verbirgt seine Einstellungen.</translation>
    </message>
    <message>
        <source>In use</source>
        <extracomment>Settings › Profiles: the tag of the profile the panel uses now</extracomment>
        <translation>In Gebrauch</translation>
    </message>
    <message>
        <source>Use</source>
        <extracomment>Settings › Profiles: makes this profile the one in use</extracomment>
        <translation>Verwenden</translation>
    </message>
    <message>
        <source>Name</source>
        <extracomment>Settings › Profiles: a profile&apos;s name</extracomment>
        <translation>Name</translation>
    </message>
    <message>
        <source>Screens</source>
        <extracomment>Settings › Profiles: the screens a profile is for</extracomment>
        <translation>Bildschirme</translation>
    </message>
    <message>
        <source>Any screen</source>
        <extracomment>Settings › Profiles: &quot;From&quot; means screens from this width in pixels up; &quot;Up to&quot; screens up to it</extracomment>
        <translation>Jeder Bildschirm</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Ab</translation>
    </message>
    <message>
        <source>Up to</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Width</source>
        <extracomment>Settings › Profiles: a screen width in pixels</extracomment>
        <translation>Breite</translation>
    </message>
    <message>
        <source>This screen is %1 px wide.</source>
        <translation>Dieser Bildschirm ist %1 px breit.</translation>
    </message>
    <message>
        <source>Part of %1</source>
        <extracomment>Settings › Profiles: the switch that includes a profile in Next Profile; the keys or the name</extracomment>
        <translation>Teil von %1</translation>
    </message>
    <message>
        <source>%1 goes through the profiles; Meta+%2 picks this one.</source>
        <translation>%1 geht die Profile durch; Meta+%2 wählt dieses.</translation>
    </message>
    <message>
        <source>%1 goes through the profiles.</source>
        <translation>%1 geht die Profile durch.</translation>
    </message>
    <message>
        <source>Open by scrolling down with</source>
        <extracomment>Settings › Profiles: the key held while scrolling down at the top edge to open this profile</extracomment>
        <translation>Öffnen durch Herunterscrollen mit</translation>
    </message>
    <message>
        <source>No key</source>
        <extracomment>Settings › Profiles: no scroll key</extracomment>
        <translation>Keine Taste</translation>
    </message>
    <message>
        <source>Separate settings</source>
        <extracomment>Settings › Profiles: the switch that gives a profile its own tool settings</extracomment>
        <translation>Eigene Einstellungen</translation>
    </message>
    <message>
        <source>Keep Files, Notes, Calendar and Pages settings apart from the other profiles.</source>
        <translation>Einstellungen von Dateien, Notizen, Kalender und Seiten getrennt von den anderen Profilen halten.</translation>
    </message>
    <message>
        <source>Reset to the Standard Panel</source>
        <translation>Auf das Standardpanel zurücksetzen</translation>
    </message>
    <message>
        <source>Delete Profile…</source>
        <translation>Profil löschen …</translation>
    </message>
</context>
<context>
    <name>brindlet::ProfilesPane</name>
    <message>
        <source>Add Profile</source>
        <extracomment>Settings › Profiles: adds a profile</extracomment>
        <translation>Profil hinzufügen</translation>
    </message>
    <message>
        <source>as the panel is now</source>
        <extracomment>Settings › Profiles: after &quot;Add Profile&quot;: the new profile takes the panel&apos;s arrangement</extracomment>
        <translation>so, wie das Panel jetzt ist</translation>
    </message>
    <message>
        <source>Profiles</source>
        <extracomment>Settings › Profiles: the section of the profiles</extracomment>
        <translation>Profile</translation>
    </message>
    <message>
        <source>A profile is an arrangement of the panel: its tools, how they are arranged, its height and the floating windows. Changing the panel changes the profile in use.</source>
        <translation>Ein Profil ist eine Anordnung des Panels: seine Werkzeuge, wie sie angeordnet sind, seine Höhe und die schwebenden Fenster. Wer das Panel ändert, ändert das Profil in Gebrauch.</translation>
    </message>
    <message>
        <source>Switch profiles by screen width</source>
        <extracomment>Settings › Profiles: a switch</extracomment>
        <translation>Profile nach Bildschirmbreite wechseln</translation>
    </message>
    <message>
        <source>Only profiles that fit the screen</source>
        <extracomment>Settings › Profiles: a switch</extracomment>
        <translation>Nur Profile, die zum Bildschirm passen</translation>
    </message>
    <message>
        <source>Screens</source>
        <extracomment>Settings › Profiles: the section about screen widths</extracomment>
        <translation>Bildschirme</translation>
    </message>
    <message>
        <source>The panel uses the profile that fits the screen it opens on. This screen is %1 px wide.</source>
        <translation>Das Panel nimmt das Profil, das zum Bildschirm passt, auf dem es sich öffnet. Dieser Bildschirm ist %1 px breit.</translation>
    </message>
    <message>
        <source>Others stay out of the sidebar, menus, %1 and Meta+1–9.</source>
        <extracomment>The Next Profile keys (or name) go first; Meta+1–9 choose a profile</extracomment>
        <translation>Andere bleiben aus der Seitenleiste, den Menüs, %1 und Meta+1–9 heraus.</translation>
    </message>
</context>
<context>
    <name>brindlet::ProfilesPaneModel</name>
    <message>
        <source>Next Profile</source>
        <extracomment>Settings › Profiles: the name of the Next Profile shortcut, while it has no keys</extracomment>
        <translation>Nächstes Profil</translation>
    </message>
    <message>
        <source>New Profile</source>
        <extracomment>The name a profile gets when it is added</extracomment>
        <translation>Neues Profil</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <extracomment>Settings › Profiles: asks before deleting; the profile&apos;s name between the quotes</extracomment>
        <translation>„%1“ löschen?</translation>
    </message>
    <message>
        <source>Its arrangement of the panel goes with it. The tools and their contents stay.</source>
        <translation>Seine Anordnung des Panels geht mit. Die Werkzeuge und ihre Inhalte bleiben.</translation>
    </message>
    <message>
        <source>Delete</source>
        <extracomment>Settings › Profiles: the button that deletes a profile</extracomment>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>brindlet::QuickPreview</name>
    <message>
        <source>%1 (1 of %2)</source>
        <translation>%1 (1 von %2)</translation>
    </message>
</context>
<context>
    <name>brindlet::ReminderRowView</name>
    <message>
        <source>Completed</source>
        <extracomment>Reminder: accessibility name of the circle of a reminder that is done</extracomment>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Not completed</source>
        <extracomment>Reminder: accessibility name of the circle of a reminder still to do</extracomment>
        <translation>Nicht erledigt</translation>
    </message>
    <message>
        <source>Mark as Not Completed</source>
        <extracomment>Calendar: menu item and tooltip for a reminder that is done / still to do</extracomment>
        <translation>Als nicht erledigt markieren</translation>
    </message>
    <message>
        <source>Mark as Completed</source>
        <translation>Als erledigt markieren</translation>
    </message>
    <message>
        <source>New Reminder</source>
        <extracomment>Calendar: the name of a reminder without a title</extracomment>
        <translation>Neue Erinnerung</translation>
    </message>
    <message>
        <source>%1, %2, completed</source>
        <extracomment>Calendar: accessibility name of a reminder that is done (its title, then its time and Reminder)</extracomment>
        <translation>%1, %2, erledigt</translation>
    </message>
</context>
<context>
    <name>brindlet::ReorderableRows</name>
    <message>
        <source>Drag to change the order</source>
        <extracomment>Settings: the tooltip of the grip that reorders a row</extracomment>
        <translation>Ziehen, um die Reihenfolge zu ändern</translation>
    </message>
    <message>
        <source>Reorder</source>
        <extracomment>Settings: the accessible name of a row&apos;s reorder grip</extracomment>
        <translation>Umordnen</translation>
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
    <message>
        <source>Brindlet received no files.</source>
        <extracomment>Services: the Files services got nothing</extracomment>
        <translation>Brindlet hat keine Dateien erhalten.</translation>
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
    <name>brindlet::SettingsSidebar</name>
    <message>
        <source>Tools</source>
        <extracomment>Settings sidebar: the group of panes about one tool each</extracomment>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <extracomment>Settings sidebar: the group with the Shortcuts pane</extracomment>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>Brindlet, %1</source>
        <extracomment>Settings sidebar: what the footer says, with the version line</extracomment>
        <translation>Brindlet, %1</translation>
    </message>
</context>
<context>
    <name>brindlet::SettingsWindowController</name>
    <message>
        <source>Brindlet Settings</source>
        <extracomment>The title of the settings window</extracomment>
        <translation>Brindlet-Einstellungen</translation>
    </message>
    <message>
        <source>Version %1</source>
        <extracomment>Under the logo in Settings: the app&apos;s version number</extracomment>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Beta</source>
        <extracomment>Marks a beta version, after its number</extracomment>
        <translation>Beta</translation>
    </message>
</context>
<context>
    <name>brindlet::ShortcutCatalog</name>
    <message>
        <source>Everywhere</source>
        <extracomment>Settings › Shortcuts: shortcuts that work in every app</extracomment>
        <translation>Überall</translation>
    </message>
    <message>
        <source>Profiles</source>
        <extracomment>Settings › Shortcuts: a group of shortcuts</extracomment>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Panel</source>
        <extracomment>Settings › Shortcuts: a group of shortcuts for the panel as a whole</extracomment>
        <translation>Panel</translation>
    </message>
    <message>
        <source>Files</source>
        <extracomment>Settings › Shortcuts: a group of shortcuts</extracomment>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Notes</source>
        <extracomment>Settings › Shortcuts: a group of shortcuts</extracomment>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Calendar</source>
        <extracomment>Settings › Shortcuts: a group of shortcuts</extracomment>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Pages</source>
        <extracomment>Settings › Shortcuts: a group of shortcuts</extracomment>
        <translation>Seiten</translation>
    </message>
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
    <name>brindlet::ShortcutRow</name>
    <message>
        <source>Back to %1</source>
        <extracomment>Settings › Shortcuts: the tooltip of the button that gives a shortcut its standard keys</extracomment>
        <translation>Zurück zu %1</translation>
    </message>
    <message>
        <source>Back to none</source>
        <extracomment>Settings › Shortcuts: the tooltip of the button that resets a shortcut without standard keys</extracomment>
        <translation>Zurück zu keiner</translation>
    </message>
    <message>
        <source>Reset %1</source>
        <extracomment>Settings › Shortcuts: the accessible name of a shortcut&apos;s reset button</extracomment>
        <translation>%1 zurücksetzen</translation>
    </message>
    <message>
        <source>This shortcut cannot be changed.</source>
        <extracomment>Settings › Shortcuts: the tooltip of a shortcut whose keys are fixed</extracomment>
        <translation>Dieses Tastenkürzel lässt sich nicht ändern.</translation>
    </message>
    <message>
        <source>Type a shortcut</source>
        <extracomment>Settings › Shortcuts: on a shortcut&apos;s button while its new keys are awaited</extracomment>
        <translation>Tastenkürzel drücken</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>Settings › Shortcuts: a shortcut that has no keys</extracomment>
        <translation>Keines</translation>
    </message>
</context>
<context>
    <name>brindlet::ShortcutsPane</name>
    <message>
        <source>Search</source>
        <extracomment>Settings › Shortcuts: the accessible name of the search field</extracomment>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Search, like “bold” or Ctrl+B</source>
        <extracomment>Settings › Shortcuts: the search field&apos;s prompt</extracomment>
        <translation>Suchen, etwa „fett“ oder Strg+B</translation>
    </message>
    <message>
        <source>Clear the search</source>
        <extracomment>Settings › Shortcuts: the button that empties the search field</extracomment>
        <translation>Suche leeren</translation>
    </message>
    <message>
        <source>No shortcut matches “%1”.</source>
        <extracomment>Settings › Shortcuts: the search found nothing; the search text between the quotes</extracomment>
        <translation>Kein Tastenkürzel passt zu „%1“.</translation>
    </message>
    <message>
        <source>Click a key to change it; Backspace turns it off, Esc keeps it.</source>
        <extracomment>Settings › Shortcuts: the hint under the list</extracomment>
        <translation>Auf eine Taste klicken, um sie zu ändern; Rücktaste schaltet sie aus, Esc behält sie.</translation>
    </message>
    <message>
        <source>Restore Standard Shortcuts</source>
        <extracomment>Settings › Shortcuts: gives every shortcut its standard keys</extracomment>
        <translation>Standard-Tastenkürzel wiederherstellen</translation>
    </message>
</context>
<context>
    <name>brindlet::ShortcutsPaneModel</name>
    <message>
        <source>Another application uses this key combination.</source>
        <extracomment>Settings › Shortcuts: under a shortcut whose keys another application holds</extracomment>
        <translation>Ein anderes Programm verwendet diese Tastenkombination.</translation>
    </message>
    <message>
        <source>Keys</source>
        <extracomment>Settings › General: the row of the keys that open the panel</extracomment>
        <translation>Tasten</translation>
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
    <name>brindlet::SignInForm</name>
    <message>
        <source>Remember this password</source>
        <translation>Dieses Passwort merken</translation>
    </message>
    <message>
        <source>Remember</source>
        <extracomment>Stands for &quot;Remember this password&quot; in a narrow column</extracomment>
        <translation>Merken</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Kept in your keyring until you sign out.</source>
        <translation>Bleibt in Ihrem Schlüsselbund, bis Sie sich abmelden.</translation>
    </message>
    <message>
        <source>Sign in to %1</source>
        <extracomment>Followed by the server&apos;s name</extracomment>
        <translation>Bei %1 anmelden</translation>
    </message>
    <message>
        <source>The user name or password is not correct.</source>
        <translation>Benutzername oder Passwort ist nicht richtig.</translation>
    </message>
    <message>
        <source>This connection is not encrypted.</source>
        <translation>Diese Verbindung ist nicht verschlüsselt.</translation>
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
    <message>
        <source>The disk is full: the update needs %1 of free space.</source>
        <extracomment>Why an update was not installed; then the size of the download, such as &quot;12.4 MB&quot;</extracomment>
        <translation>Der Datenträger ist voll: Das Update braucht %1 freien Speicher.</translation>
    </message>
</context>
<context>
    <name>brindlet::WashPicker</name>
    <message>
        <source>Blue</source>
        <extracomment>A colour to tint the panel with</extracomment>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Lilac</source>
        <extracomment>A colour to tint the panel with</extracomment>
        <translation>Flieder</translation>
    </message>
    <message>
        <source>Mint</source>
        <extracomment>A colour to tint the panel with</extracomment>
        <translation>Mint</translation>
    </message>
    <message>
        <source>Peach</source>
        <extracomment>A colour to tint the panel with</extracomment>
        <translation>Pfirsich</translation>
    </message>
    <message>
        <source>Butter</source>
        <extracomment>A colour to tint the panel with, a pale yellow</extracomment>
        <translation>Butter</translation>
    </message>
    <message>
        <source>Rose</source>
        <extracomment>A colour to tint the panel with</extracomment>
        <translation>Rosé</translation>
    </message>
    <message>
        <source>No color</source>
        <extracomment>No tint behind the panel</extracomment>
        <translation>Keine Farbe</translation>
    </message>
</context>
</TS>
