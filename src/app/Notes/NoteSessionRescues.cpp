// Once per start: the user hears about note text kept in "Unsaved Notes" that nobody was told about
// yet; the ".told" marker's date is the last telling.
#include "app/Notes/Editor/NoteEditor.h"
#include "app/Notes/NoteFile.h"
#include "app/Notes/NoteRecoveryStore.h"
#include "app/Notes/NoteSession.h"
#include "app/Notes/NotesLibrary.h"
#include "core/Await.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace brindlet {

namespace {

const QString markerName = QStringLiteral(".told");

// Whether a rescued note ends with keys its page had not placed in its text.
bool holdsKeysApart(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 tail = 64 * 1024;
    if (file.size() > tail)
        file.seek(file.size() - tail);
    return file.read(tail).contains(NoteEditor::keysApartMark.toUtf8());
}

// The names in the rescue folder changed since the marker, with those moved there at this start
// (their date may not have been set), in plain code-unit order; those whose text ends with keys
// kept apart come marked.
NoteSession::Rescues untoldRescues(const QString& folder, const QStringList& movedNow) {
    const QDateTime told =
        NoteFile::modificationDate(folder + QLatin1Char('/') + markerName).value_or(QDateTime());
    QStringList names;
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : entries) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const auto date = NoteFile::modificationDate(folder + QLatin1Char('/') + name);
        const bool moved = movedNow.contains(name);
        if (moved || (date && (!told.isValid() || *date > told)))
            names.append(name);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    NoteSession::Rescues rescues{names, {}};
    for (const QString& name : names)
        if (holdsKeysApart(folder + QLatin1Char('/') + name))
            rescues.keysApart.append(name);
    return rescues;
}

} // namespace

void NoteSession::tellAboutRescuedNotes(const QFuture<void>& folderTidied) {
    QPointer<NoteSession> self(this);
    const QString folder = NoteRecoveryStore::folder(m_services.dataFolder);
    auto listed = std::make_shared<QPromise<void>>();
    listed->start();
    m_rescueNotice = listed->future();
    const auto done = [listed] { listed->finish(); };
    whenDone(folderTidied, [self, folder, done] {
        if (!self)
            return done();
        self->tellAboutRescues(folder, done);
    });
}

void NoteSession::tellAboutRescues(const QString& folder, std::function<void()> done) {
    QPointer<NoteSession> self(this);
    await<QStringList>(
        m_services.library.recovery().rescueLeftovers(), this,
        [self, folder, done](std::optional<QStringList> moved) {
            if (!self)
                return done();
            const QStringList movedNow = moved.value_or(QStringList());
            await<Rescues>(QtConcurrent::run([folder, movedNow] { return untoldRescues(folder, movedNow); }),
                           self.data(), [self, folder, done](std::optional<Rescues> rescues) {
                               if (self && rescues && !rescues->names.isEmpty())
                                   self->tellAbout(folder, *rescues, done);
                               else
                                   done();
                           });
        });
}

void NoteSession::tellAbout(const QString& folder, const Rescues& rescues, std::function<void()> done) {
    const QStringList& names = rescues.names;
    const auto quotedName = [](const QString& name) {
        //: A name in quotes, as the language writes them
        return QCoreApplication::translate("brindlet::NotesController", "“%1”").arg(name);
    };
    QStringList quoted;
    for (const QString& name : names.mid(0, 5))
        quoted.append(quotedName(name));
    const QString list = quoted.join(QStringLiteral(", "));
    Alert alert;
    alert.message = names.size() == 1 ? QCoreApplication::translate("brindlet::NotesController",
                                                                    "1 note could not be saved last time")
                                      : QCoreApplication::translate("brindlet::NotesController",
                                                                    "%n notes could not be saved last time",
                                                                    nullptr, int(names.size()));
    alert.informativeText =
        names.size() == 1
            //: Notes: where the text of the one note not saved last time was kept (its file name, in quotes)
            ? QCoreApplication::translate(
                  "brindlet::NotesController",
                  "So nothing was lost, its text is kept in Brindlet’s own folder: %1.")
                  .arg(list)
            : names.size() <= 5
                  //: Notes: where the text of notes not saved last time was kept (their file names, in
                  //: quotes)
                  ? QCoreApplication::translate(
                        "brindlet::NotesController",
                        "So nothing was lost, their text is kept in Brindlet’s own folder: %1.")
                        .arg(list)
                  //: Notes: where the text of notes not saved last time was kept (the first few file names,
                  //: in quotes)
                  : QCoreApplication::translate(
                        "brindlet::NotesController",
                        "So nothing was lost, their text is kept in Brindlet’s own folder: %1 and more.")
                        .arg(list);
    if (!rescues.keysApart.isEmpty()) {
        // Keys the page never placed are not text that was kept: no word of nothing lost.
        alert.informativeText =
            names.size() == 1
                //: Notes: where the text of the one note not saved last time was kept (its file name, in
                //: quotes), when its page had stopped answering
                ? QCoreApplication::translate("brindlet::NotesController",
                                              "Its text is kept in Brindlet’s own folder: %1.")
                      .arg(list)
                //: Notes: where the text of notes not saved last time was kept (their first file names,
                //: in quotes), when a page had stopped answering
                : QCoreApplication::translate("brindlet::NotesController",
                                              "Their text is kept in Brindlet’s own folder: %1.")
                      .arg(list);
        alert.informativeText +=
            QLatin1Char(' ') +
            //: Notes: a rescued note (its file name, in quotes) whose page had stopped answering
            QCoreApplication::translate(
                "brindlet::NotesController",
                "The page of %1 had stopped answering: its text is as the page last showed it, with the "
                "keys typed after that whose effect is sure. The others are listed at its end, apart, as "
                "where they went is not known.")
                .arg(quotedName(rescues.keysApart.first()));
    }
    alert.buttons = {QCoreApplication::translate("brindlet::NotesController", "Show in File Manager"),
                     QCoreApplication::translate("brindlet::NotesController", "Later")};
    const int answer = m_column.runModal([&] { return m_services.dialogs.run(alert); });
    QPointer<NoteSession> self(this);
    await(markRescuesTold(), this, [self, folder, answer, done] {
        if (self && answer == Dialogs::firstButton)
            self->m_column.revealFile(folder);
        done();
    });
}

} // namespace brindlet
