/*
 * Gives tests of the notes library a real folder on disk, with folder events, settings and
 * translations under the test's control. NotesFixture builds the library from these parts and can
 * build it again on the same data, and the await functions run the event loop until the library's
 * futures end.
 */
#pragma once

#include "TestFiles.h"

#include "app/Notes/NoteLanguages.h"
#include "app/Notes/NotesLibrary.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsDocument.h"
#include "core/Settings/SettingsStore.h"
#include "platform/Files/InMemoryFolderEvents.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/SystemTrash.h"
#include "platform/Files/TemporaryFolder.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

namespace brindlet::test {

// A small catalogue instead of the application's translations: English, and German for the texts a
// test gives.
class CatalogueLanguages : public NoteLanguages {
public:
    QString language = QStringLiteral("en");
    QHash<QString, QString> german; // source text to German

    QString current() const override { return language; }
    QStringList localizations() const override { return {QStringLiteral("de"), QStringLiteral("en")}; }
    // The context is ignored. A text without a German entry, or a language other than "de", gives
    // back the source text.
    QString translate(const QString& code, const char*, const char* source) const override {
        const QString text = QString::fromUtf8(source);
        return code == QLatin1String("de") ? german.value(text, text) : text;
    }
};

// Handles events for up to 20 seconds, so work that needs the main thread can finish. A timeout
// and a future that ended without a result, such as a cancelled one, both give T{}, which a test
// can't tell from a real empty value.
template <typename T> T await(QFuture<T> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000) || future.resultCount() == 0)
        return T{};
    return future.result();
}

// Chosen over the template for QFuture<void>, which has no result to return; false means it did
// not finish in time.
inline bool await(QFuture<void> future) {
    return QTest::qWaitFor([&] { return future.isFinished(); }, 20000);
}

// A data folder with its standard notes folder, and a library on in-memory events and a Trash in it.
class NotesFixture {
public:
    explicit NotesFixture(NoteIndexer::Reader reader = {})
        : settings(SettingsDocument(), nullptr), languages(std::make_shared<CatalogueLanguages>()) {
        makeLibrary(std::move(reader));
    }

    // The old library is destroyed before the new one is made, so two never share the folder and
    // events. Files and settings stay, much as in a restart; the reader does not carry over.
    void makeLibrary(NoteIndexer::Reader reader = {}) {
        library.reset();
        library = std::make_unique<NotesLibrary>(NotesLibrary::Services{
            settings, root.filePath(QStringLiteral("data")), events, std::make_shared<LocalFileSystem>(),
            std::make_shared<SystemTrash>(root.filePath(QStringLiteral("trash"))),
            std::make_shared<TemporaryFolder>(root.filePath(QStringLiteral("tmp"))), languages,
            std::move(reader)});
    }

    QString notes() const { return root.filePath(QStringLiteral("data/Notes")); }
    QString note(const QString& name) const { return notes() + QLatin1Char('/') + name; }
    // Hidden files are listed too, so leftovers show up here; trashed() leaves them out.
    QStringList names() const { return QDir(notes()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QStringList trashed() const {
        return QDir(root.filePath(QStringLiteral("trash/files"))).entryList(QDir::Files, QDir::Name);
    }
    bool write(const QString& name, const QByteArray& bytes) const {
        return QDir().mkpath(notes()) && writeFile(note(name), bytes);
    }
    // No welcome note unless a test wants one.
    void skipWelcome() { settings.set(Setting::notesSampleCreated(), true); }

    // The order matters: the library comes last, so it is built from finished members and
    // destroyed before them, and the folder is removed after everything else.
    QTemporaryDir root;
    SettingsStore settings;
    InMemoryFolderEvents events;
    std::shared_ptr<CatalogueLanguages> languages;
    std::unique_ptr<NotesLibrary> library;
};

} // namespace brindlet::test
