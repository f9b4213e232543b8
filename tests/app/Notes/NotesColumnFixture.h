#pragma once

#include "RecordedHandOffs.h"
#include "TestFiles.h"
#include "app/RecordedClipboard.h"

#include "app/Environment/ServiceTrace.h"
#include "app/Notes/Editor/FakePage.h"
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NoteFile.h"
#include "app/Notes/NotesColumnView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "app/Notes/NotesListView.h"
#include "app/Notes/OpenNote.h"
#include "app/Pages/FakePageViews.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsDocument.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/Files/InMemoryVolumeFacts.h"
#include "platform/Files/SystemTrash.h"
#include "platform/Language/AppLanguage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <atomic>

namespace brindlet::test {

// The notes column on a data folder of its own: its editor on a fake page, a Trash in it, a
// manual clock and scripted dialogs. Reads can be held back, failed or given other sizes.
struct NotesColumn {
    QTemporaryDir root;
    ManualClock clock;
    ServiceTrace trace;
    SettingsStore settings{SettingsDocument(), nullptr};
    ScriptedDialogs dialogs;
    std::shared_ptr<InMemoryVolumeFacts> volumes = std::make_shared<InMemoryVolumeFacts>();
    FakePage* page = nullptr;
    RecordedClipboard clipboard;
    // Drop labels shown over the column, and how often the highlight ended.
    QStringList dropLabels;
    int dropEnds = 0;
    // How often the panel was closed out of the way of another application.
    int stepAsides = 0;
    std::unique_ptr<NotesController> controller;
    // A test copy loads no web page; otherwise web apps get fake pages, noted as they are made.
    bool testMode = true;
    QStringList lastOpened;
    QList<QPointer<FakePageView>> webPages;

    // Sizes a read reports instead of the file's own, by file name.
    QHash<QString, qint64> sizes;
    // Reads of these names wait for `release`.
    QStringList held;
    QSemaphore release;
    // Whole-file reads (openings), by file name.
    QMutex mutex;
    QStringList wholeReads;
    // Runs the column's searches instead of the pool, when set.
    std::function<QFuture<QList<NoteListEntry>>(std::function<QList<NoteListEntry>()>)> runSearch;

    // Reads still running on the pool use this fixture: they end before it goes.
    ~NotesColumn() {
        release.release(1000);
        controller.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    QString data() const { return root.filePath(QStringLiteral("data")); }
    QString notes() const { return root.filePath(QStringLiteral("data/Notes")); }
    QString note(const QString& name) const { return notes() + QLatin1Char('/') + name; }
    QString trash() const { return root.filePath(QStringLiteral("trash/files")); }
    bool write(const QString& name, const QByteArray& bytes) const {
        return QDir().mkpath(notes()) && writeFile(note(name), bytes);
    }
    QString text(const QString& name) const {
        QFile file(note(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QStringList names() const { return QDir(notes()).entryList(QDir::Files, QDir::Name); }

    void start() {
        settings.set(Setting::notesSampleCreated(), true);
        QDir().mkpath(notes());
        NotesController::Services services{
            trace, settings, clock, dialogs, testMode, [this](NoteEditor&) { return page = new FakePage; }};
        services.loadsWebPages = !testMode;
        if (testMode)
            recordHandOffs(services, lastOpened);
        services.clipboard = &clipboard;
        services.trash = std::make_shared<SystemTrash>(root.filePath(QStringLiteral("trash")));
        services.volumes = volumes;
        services.runSearch = runSearch;
        services.dropHover = [this](const std::optional<QString>& label, bool) {
            dropLabels.append(label.value_or(QString()));
        };
        services.dropEnded = [this] { ++dropEnds; };
        services.stepAside = [this] { ++stepAsides; };
        services.readFile = [this](const QString& path, std::optional<qint64> limit) {
            const QString name = QFileInfo(path).fileName();
            if (!limit) {
                QMutexLocker locker(&mutex);
                wholeReads.append(name);
            }
            if (held.contains(name))
                release.acquire();
            auto contents = NoteFile::read(path, limit);
            if (contents && sizes.contains(name))
                contents->size = sizes.value(name);
            return contents;
        };
        services.makeWebView = [this] {
            auto view = std::make_unique<FakePageView>(QStringLiteral("notes"), std::nullopt);
            webPages.append(view.get());
            return view;
        };
        controller = std::make_unique<NotesController>(
            services, data(),
            std::make_shared<const AppLanguage>(
                AppLanguage::preferencesFolder(QStringLiteral("app.brindlet.test"))));
    }
    void startShown(int width = 700, int height = 500) {
        start();
        view().resize(width, height);
        view().show();
        QTRY_VERIFY(controller->library().isLoaded());
    }
    NotesColumnView& view() { return controller->columnView(); }
    NotesListView& list() { return controller->listView(); }
    NoteEditor& editor() { return controller->editorView().editor(); }
    QStringList rows() {
        QStringList names;
        for (const NoteListEntry& entry : list().entries())
            names.append(entry.name);
        return names;
    }
    QString openName() const {
        const OpenNote* note = controller->openNote();
        return note && note->path() ? QFileInfo(*note->path()).fileName() : QString();
    }
    // The page says it is ready and takes every load.
    void ready() {
        page->post({{QStringLiteral("type"), QStringLiteral("ready")}});
        answerLoads();
    }
    void answerLoads() {
        while (page->answer(QStringLiteral("return brin.load(text, options)"), editor().docID()))
            ;
    }
    void type(qsizetype at, const QString& text, qsizetype replacing = 0) {
        answerLoads();
        page->post(
            {{QStringLiteral("type"), QStringLiteral("changed")},
             {QStringLiteral("doc"), editor().docID()},
             {QStringLiteral("version"), editor().version() + 1},
             {QStringLiteral("changes"), QJsonArray{QJsonArray{double(at), double(at + replacing), text}}},
             {QStringLiteral("selection"), QJsonArray{double(at + text.size()), double(at + text.size())}}});
    }
    // Answers the oldest snapshot request with the text.
    bool snapshot(const QString& text) {
        return page->answer(
            QStringLiteral("return brin.snapshot()"),
            QJsonObject{{QStringLiteral("doc"), editor().docID()}, {QStringLiteral("text"), text}});
    }
    // The page was asked for its text and has not answered yet.
    bool asksForText() const {
        for (const FakePage::Call& call : page->calls)
            if (call.script == QLatin1String("return brin.snapshot()") && call.answer)
                return true;
        return false;
    }
    bool leavingsEnd() {
        QFuture<void> leaving = controller->leavingDone();
        return QTest::qWaitFor([&] { return leaving.isFinished(); }, 20000);
    }
    int leaves(const QString& name) const {
        return int(trace.lines().count(QStringLiteral("notes.leave ") + name));
    }
};

} // namespace brindlet::test
