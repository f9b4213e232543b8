<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AlertChoices</name>
    <message numerus="yes">
        <source>%n Days Before</source>
        <extracomment>Event alert or early reminder: days before (2 Days Before)</extracomment>
        <translation>
            <numerusform>%n Day Before</numerusform>
            <numerusform>%n Days Before</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Days After</source>
        <extracomment>Event alert: days after the start (2 Days After)</extracomment>
        <translation>
            <numerusform>%n Day After</numerusform>
            <numerusform>%n Days After</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Hours Before</source>
        <extracomment>Event alert or early reminder: hours before (2 Hours Before)</extracomment>
        <translation>
            <numerusform>%n Hour Before</numerusform>
            <numerusform>%n Hours Before</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Hours After</source>
        <extracomment>Event alert: hours after the start (2 Hours After)</extracomment>
        <translation>
            <numerusform>%n Hour After</numerusform>
            <numerusform>%n Hours After</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Minutes Before</source>
        <extracomment>Event alert or early reminder: minutes before (15 Minutes Before)</extracomment>
        <translation>
            <numerusform>%n Minute Before</numerusform>
            <numerusform>%n Minutes Before</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Minutes After</source>
        <extracomment>Event alert: minutes after the start (10 Minutes After)</extracomment>
        <translation>
            <numerusform>%n Minute After</numerusform>
            <numerusform>%n Minutes After</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Days Before (%1)</source>
        <extracomment>All-day event alert: days before, at a time (2 Days Before (09:00))</extracomment>
        <translation>
            <numerusform>%n Day Before (%1)</numerusform>
            <numerusform>%n Days Before (%1)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AlertingHandOff</name>
    <message numerus="yes">
        <source>“%1” and %n more could not be opened.</source>
        <extracomment>Alert title when nothing opened the items handed to other applications</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CalendarPane</name>
    <message numerus="yes">
        <source>%n hours before</source>
        <translation>
            <numerusform>%n hour before</numerusform>
            <numerusform>%n hours before</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes before</source>
        <translation>
            <numerusform>%n minute before</numerusform>
            <numerusform>%n minutes before</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EventFormTimes</name>
    <message numerus="yes">
        <source>%n days</source>
        <extracomment>Event form: how many days an all-day event takes</extracomment>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NewNoteBar</name>
    <message numerus="yes">
        <source>%n notes</source>
        <translation>
            <numerusform>%n note</numerusform>
            <numerusform>%n notes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brindlet::ClipboardController</name>
    <message numerus="yes">
        <source>History damaged: %n clips recovered</source>
        <extracomment>Clipboard column: the stored history was damaged, and %n clips were read back from it</extracomment>
        <translation>
            <numerusform>History damaged: %n clip recovered</numerusform>
            <numerusform>History damaged: %n clips recovered</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n clips were recovered from it.</source>
        <translation>
            <numerusform>%n clip was recovered from it.</numerusform>
            <numerusform>%n clips were recovered from it.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brindlet::NotesController</name>
    <message numerus="yes">
        <source>%n notes could not be saved last time</source>
        <translation>
            <numerusform>%n note could not be saved last time</numerusform>
            <numerusform>%n notes could not be saved last time</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brindlet::NotesPane</name>
    <message numerus="yes">
        <source>%n lines</source>
        <translation>
            <numerusform>%n line</numerusform>
            <numerusform>%n lines</numerusform>
        </translation>
    </message>
</context>
</TS>
