/*
 * Lets a ScriptingService run with no panel, notes or meetings behind it. Questions from the
 * service are answered without a trace, while requests to act add a line to calls, so a test can
 * compare a command's whole effect with one list. As built, the target has what the commands need
 * to succeed; a test changes fields before a command to reach the other outcomes.
 */
#pragma once

#include "app/Scripting/ScriptingTarget.h"

#include <QStringList>
#include <algorithm>

namespace brindlet::test {

// Answers from fields the test sets and writes down every call in order ("openPanel",
// "switch:pr-work"); usage events go to their own list as "event name=value".
class FakeScriptingTarget : public ScriptingTarget {
public:
    // "Work" and "work" differ only in case, so a search that ignores case finds two and the list
    // order must decide. shown starts as a copy, and changing it later leaves profiles alone.
    FakeScriptingTarget() {
        profiles = {profile(QStringLiteral("default"), QStringLiteral("Default")),
                    profile(QStringLiteral("pr-work"), QStringLiteral("Work")),
                    profile(QStringLiteral("pr-work2"), QStringLiteral("work"))};
        shown = profiles;
    }

    static Profile profile(const QString& id, const QString& name) {
        Profile result;
        result.id = id;
        result.name = name;
        return result;
    }

    QStringList calls;
    QStringList usages;
    QList<ColumnID> visible{ColumnID::files, ColumnID::notes};
    bool notesIsController = true;
    QList<Profile> profiles;
    QList<Profile> shown;
    QString active = QStringLiteral("default");
    bool historyWindow = true;
    // Three states matter: no value is no meeting, a default JoinableMeeting is one without a
    // link, and this one can be joined.
    std::optional<JoinableMeeting> meeting =
        JoinableMeeting{QUrl(QStringLiteral("https://meet.example/abc"))};

    void togglePanel() override { calls << QStringLiteral("togglePanel"); }
    void openPanel() override { calls << QStringLiteral("openPanel"); }
    void closePanel() override { calls << QStringLiteral("closePanel"); }
    void newNoteFromOutside(const QString& text) override { calls << QStringLiteral("newNote:") + text; }
    void sendToShelf(ShelfTransfer transfer, const QStringList& paths) override {
        // Indexed by the enum's value, so the order must match ShelfTransfer, and a value added
        // there needs a name here.
        static const char* const names[] = {"copy", "move", "alias"};
        calls << QStringLiteral("shelf:%1:").arg(QLatin1String(names[int(transfer)])) + paths.join(u',');
    }
    QList<ColumnID> visibleColumns() override { return visible; }
    bool notesColumnIsNotesController() override { return notesIsController; }
    void searchNotes(const QString& text) override { calls << QStringLiteral("searchNotes:") + text; }
    QList<Profile> storedProfiles() override { return profiles; }
    QList<Profile> shownProfiles() override { return shown; }
    QString activeProfileID() override { return active; }
    // Straight through the list, without cycling.
    std::optional<Profile> nextProfile(const QString& afterID, const QList<Profile>& list,
                                       bool backwards) override {
        const auto at =
            std::find_if(list.begin(), list.end(), [&](const Profile& p) { return p.id == afterID; });
        // An ID that is not in the list has no neighbour in either direction.
        if (at == list.end())
            return std::nullopt;
        // In the built-in list "default" is at 0: forward gives 1, pr-work, and backwards gives
        // −1, which ends in no profile instead of wrapping round.
        const qsizetype index = (at - list.begin()) + (backwards ? -1 : 1);
        if (index < 0 || index >= list.size())
            return std::nullopt;
        return list[index];
    }
    void switchProfileByHand(const Profile& profile) override {
        calls << QStringLiteral("switch:") + profile.id;
    }
    bool hasHistoryWindow() override { return historyWindow; }
    void showHistoryWindow() override { calls << QStringLiteral("showHistory"); }
    void setClipboardPaused(bool paused) override {
        calls << (paused ? QStringLiteral("paused:yes") : QStringLiteral("paused:no"));
    }
    std::optional<JoinableMeeting> joinableMeeting() override { return meeting; }
    void joinMeeting(const QUrl& link) override { calls << QStringLiteral("join:") + link.toString(); }
    void showSettings(Qt::KeyboardModifiers) override { calls << QStringLiteral("showSettings"); }
    // QMap hands out its fields sorted by key, so the line is the same whatever order they were
    // added in.
    void usage(const QString& event, const QMap<QString, QString>& fields) override {
        QStringList line{event};
        for (auto field = fields.begin(); field != fields.end(); ++field)
            line << field.key() + QLatin1Char('=') + field.value();
        usages << line.join(QLatin1Char(' '));
    }
};

} // namespace brindlet::test
