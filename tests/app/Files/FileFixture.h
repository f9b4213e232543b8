/*
 * Gives a test its own throwaway tree and a short text notation for trees and changes. The worker
 * acts through a file system and a Trash that a test can tell to fail. A test calls make() to lay
 * out the tree, runs the worker, waits with await() and compares describe() of the result with
 * expected lines. changes() goes the other way and builds a history that need not have taken
 * place.
 */
#pragma once

#include "TestFiles.h"
#include "app/FileOps/FileChange.h"
#include "app/FileOps/FileWorker.h"
#include "platform/Files/FaultyFileSystem.h"
#include "platform/Files/FaultyTrash.h"
#include "platform/Files/SystemTrash.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace brindlet::test {

// A small tree of files under a temporary folder, a Trash beside it and a worker on both.
// Entries are written relative to the root: "a/Report.txt" is a file holding its own name, "b/x/"
// a folder, "b/f@gone" a symbolic link to "gone".
class FileFixture {
public:
    FileFixture()
        : files(std::make_shared<FaultyFileSystem>()),
          trash(std::make_shared<FaultyTrash>(
              std::make_shared<SystemTrash>(root.filePath(QStringLiteral("trash"))))),
          worker(files, trash, std::make_shared<TemporaryFolder>(root.filePath(QStringLiteral("tmp")))) {}

    QString path(const QString& relative) const { return root.filePath(relative); }
    QStringList paths(const QStringList& relative) const {
        QStringList result;
        for (const QString& entry : relative)
            result.append(path(entry));
        return result;
    }
    QString relative(const QString& absolute) const { return QDir(root.path()).relativeFilePath(absolute); }

    bool make(const QStringList& entries) const {
        for (const QString& entry : entries) {
            // The name ends at the first "@": "b/f@gone" gives the link b/f and the target "gone".
            const qsizetype at = entry.indexOf(u'@');
            const QString name = at < 0 ? entry : entry.left(at);
            // Parents come first, so "a/big/f" alone also makes a and a/big.
            if (!QDir().mkpath(QFileInfo(path(name)).absolutePath()))
                return false;
            if (at >= 0) {
                // The target is taken as written and need not exist, which is how a dangling link
                // is made.
                if (!QFile::link(entry.mid(at + 1), path(name)))
                    return false;
            } else if (entry.endsWith(u'/')) {
                if (!QDir().mkpath(path(entry)))
                    return false;
            } else if (!writeFile(path(entry), entry.toUtf8())) {
                return false;
            }
        }
        return true;
    }

    // "created b/x", "moved a/x > b/x", "trashed b/x > trash/files/x".
    QStringList describe(const QList<FileChange>& changes) const {
        QStringList result;
        // Indexed by the enumerator's number, so the order must follow FileChange::Kind.
        static const char* const kinds[] = {"created", "moved", "trashed"};
        for (const FileChange& change : changes) {
            QString text = QString::fromLatin1(kinds[int(change.kind)]) + u' ' + relative(change.path);
            if (change.kind != FileChange::Kind::created)
                text += QStringLiteral(" > ") + relative(change.other);
            result.append(text);
        }
        return result;
    }

    QList<FileChange> changes(const QStringList& described) const {
        QList<FileChange> result;
        for (const QString& text : described) {
            // "moved a/x > b/x" splits into four words, with the paths at 1 and 3. A described
            // path therefore can't hold a space.
            const QStringList words = text.split(u' ');
            const QString first = path(words.value(1));
            if (words.first() == QLatin1String("created"))
                result.append(FileChange::created(first));
            else if (words.first() == QLatin1String("moved"))
                result.append(FileChange::moved(first, path(words.value(3))));
            else
                result.append(FileChange::trashed(first, path(words.value(3))));
        }
        return result;
    }

    // What a folder holds, sorted, hidden names included.
    QStringList entries(const QString& folder) const {
        // QDir::System brings in FIFOs, sockets, device nodes and dangling links, which would
        // otherwise be left out.
        return QDir(path(folder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Runs the event loop while it waits, for up to 20 seconds. A future that is late, or finished
    // without a result, gives a default T, so the caller's comparison fails instead of blocking in
    // result().
    template <typename T> static T await(QFuture<T> future) {
        if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000) || future.resultCount() == 0)
            return T{};
        return future.result();
    }

    // The order of the members matters: trash and worker take paths under root, and worker takes
    // files and trash. Destruction runs backwards, so the worker is gone before its folder is
    // removed.
    QTemporaryDir root;
    std::shared_ptr<FaultyFileSystem> files;
    std::shared_ptr<FaultyTrash> trash;
    FileWorker worker;
};

} // namespace brindlet::test
