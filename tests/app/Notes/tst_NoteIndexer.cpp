/*
 * Checks what NoteIndexer lists from a folder, which notes it reads again and what the summaries
 * and favorites hold. Tests wait for list() with await, and some hand the indexer a reader that
 * records each file name before it passes the call on to NoteFile::read. Calling list() again on
 * the same indexer shows what it remembers from the listing before. init makes the folder anew and
 * clears the recorded and refused names.
 */
#include "NotesFixture.h"
#include "TestRegistry.h"

#include "app/Notes/NoteFile.h"
#include "app/Notes/NoteIndexer.h"
#include "core/Text/SearchQuery.h"

#include <QTest>
#include <mutex>

using namespace brindlet;
using namespace brindlet::test;

class TestNoteIndexer : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QStringList m_reads;
    QStringList m_refused;
    std::mutex m_readsLock; // reads of one listing run side by side

    // The reader captures this object, so it may only be used while the test object lives. The
    // lock covers just the recording; m_refused is read without it, because tests fill it before a
    // listing starts and leave it alone until the listing has ended.
    NoteIndexer::Reader countingReader() {
        return [this](const QString& path, qint64 limit) -> std::expected<NoteFileContents, NoteFileError> {
            {
                std::lock_guard guard(m_readsLock);
                m_reads.append(path.section('/', -1));
            }
            if (m_refused.contains(path.section('/', -1)))
                return std::unexpected(NoteFileError::fromErrno(EACCES));
            return NoteFile::read(path, limit);
        };
    }
    QString path(const QString& name) const { return m_folder.filePath(name); }
    static QStringList names(const NoteIndexer::Listing& listing) {
        QStringList names;
        for (const NoteSummary& summary : listing.notes)
            names.append(summary.fileName());
        names.sort();
        return names;
    }

private slots:
    void init() {
        // removeRecursively also deletes subfolders such as "sub.md" and the folder itself, which
        // is why the folder is made again.
        QDir(m_folder.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder.path()));
        m_reads.clear();
        m_refused.clear();
    }

    void listsNotesAndReadsOnlyChanges() {
        for (const char* name : {"A.MD", "b.markdown", "c.txt", ".hidden.md", "todo.rtf"})
            QVERIFY(writeFile(path(name), QByteArray("# ") + name));
        QVERIFY(QDir(m_folder.path()).mkdir("sub.md"));
        NoteIndexer indexer(countingReader());

        // The extension counts in any case, while the hidden file, the .rtf file and the folder
        // named like a note are neither listed nor read: three reads for three notes.
        const auto first = await(indexer.list(m_folder.path()));
        QVERIFY(first);
        QCOMPARE(names(*first), QStringList({"A.MD", "b.markdown", "c.txt"}));
        QCOMPARE(m_reads.size(), 3);

        m_reads.clear();
        const auto second = await(indexer.list(m_folder.path()));
        QVERIFY(m_reads.isEmpty());
        QCOMPARE(names(*second), names(*first));

        QVERIFY(QFile::remove(path("c.txt")));
        // The new text has 17 bytes against 12 before, so the file differs in size even if its
        // time reads the same. Only this note is read again; "A.MD" comes from what the indexer
        // remembers.
        QVERIFY(writeFile(path("b.markdown"), "# changed, longer"));
        const auto third = await(indexer.list(m_folder.path()));
        QCOMPARE(m_reads, QStringList({"b.markdown"}));
        QCOMPARE(names(*third), QStringList({"A.MD", "b.markdown"}));
    }

    void unreadableNoteIsLeftOut() {
        QVERIFY(writeFile(path("ok.md"), "ok"));
        QVERIFY(writeFile(path("locked.md"), "secret"));
        // One note that fails to read does not fail the listing; it is just missing from it. A
        // folder that does not exist does fail, as the next test shows.
        m_refused = {"locked.md"};
        NoteIndexer indexer(countingReader());
        const auto listing = await(indexer.list(m_folder.path()));
        QVERIFY(listing);
        QCOMPARE(names(*listing), QStringList({"ok.md"}));
    }

    void missingFolderFails() {
        NoteIndexer indexer;
        QVERIFY(!await(indexer.list(path("none"))));
    }

    void summaries() {
        QVERIFY(writeFile(path("c.md"), "Café\nCrème brûlée"));
        QVERIFY(writeFile(path("big.md"), QByteArray(5'000'000, 'x')));
        NoteIndexer indexer;
        const auto listing = await(indexer.list(m_folder.path()));
        for (const NoteSummary& summary : listing->notes) {
            if (summary.fileName() == "c.md") {
                QCOMPARE(summary.title, "Café");
                QVERIFY(SearchQuery("cafe").matchesFolded(summary.searchText));
                QVERIFY(SearchQuery("creme").matchesFolded(summary.searchText));
            } else {
                // A summary keeps at most the first 2,000,000 characters here, while `size` still
                // tells the length of the whole file.
                QCOMPARE(summary.text.size(), 2'000'000);
                QCOMPARE(summary.size, 5'000'000);
            }
        }
    }

    void favorites_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("favorites");
        QTest::newRow("none") << QString() << QByteArray() << QStringList();
        QTest::newRow("current") << ".brindlet-notes.json" << QByteArray(R"({"favorites":["a.md"]})")
                                 << QStringList{"a.md"};
        QTest::newRow("earlier") << ".brindlet-favorites.json"
                                 << QByteArray(
                                        R"({"format":"app.brindlet.note-favorites","favorites":["b.md"]})")
                                 << QStringList{"b.md"};
    }
    void favorites() {
        QFETCH(QString, file);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, favorites);
        if (!file.isEmpty())
            QVERIFY(writeFile(path(file), data));
        NoteIndexer indexer;
        QCOMPARE(await(indexer.list(m_folder.path()))->favorites.names, favorites);
    }
};

BRINDLET_TEST(TestNoteIndexer)
#include "tst_NoteIndexer.moc"
