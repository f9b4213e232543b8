/*
 * Checks what a NewUserStart deletes and what it keeps, using real files in a temporary folder. A
 * run has to empty the web store folders, drop the language choice and forget the page sign-ins,
 * while the rest of the data folder stays as it was. Lambdas take the place of the login item and
 * the sign-ins, so the tests can count or fail those calls without touching the desktop session.
 */
#include "TestRegistry.h"
#include "platform/Language/LanguageChoiceFile.h"
#include "platform/NewUser/NewUserStart.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brindlet;

namespace {

// Parent folders are made first, since QFile does not create them. A failed QVERIFY returns from
// this helper only; the calling test carries on with the failure recorded.
void write(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList tree(const QString& folder) {
    QStringList files;
    // Hidden is needed to list .brindlet-store, and AllEntries includes folders, so one that was
    // emptied but not removed still shows up.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // QDirIterator gives no fixed order, so the list is sorted before it is compared.
    files.sort();
    return files;
}

} // namespace

class TestNewUserStart : public QObject {
    Q_OBJECT

private slots:
    void forgetsEverythingButTheData() {
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("Brindlet New"));
        const QString preferences = root.filePath(QStringLiteral("config"));
        const QString outside = root.filePath(QStringLiteral("outside"));
        write(data + QStringLiteral("/.brindlet-store"));
        write(data + QStringLiteral("/Settings/settings.json"), "{}");
        write(data + QStringLiteral("/Clipboard/history.json"));
        write(data + QStringLiteral("/Files/shelf.txt"));
        write(data + QStringLiteral("/Web/page-1/Local Storage/leveldb/000003.log"));
        write(data + QStringLiteral("/Web/page-1/Cookies"));
        write(outside + QStringLiteral("/keep.txt"));
        // A link from inside a web store to a folder outside it: the link has to go without its
        // target being followed, which the check for keep.txt confirms.
        QVERIFY(QFile::link(outside, data + QStringLiteral("/Web/page-1/link")));
        write(root.filePath(QStringLiteral("cache/page-1/Cache/data_0")));
        QVERIFY(LanguageChoiceFile(preferences).write({QStringLiteral("de")}));

        int stopAsked = 0;
        int signInsForgotten = 0;
        NewUserStart start{
            .preferencesFolder = preferences,
            .webStoreFolders = {data + QStringLiteral("/Web/page-1"),
                                root.filePath(QStringLiteral("cache/page-1")),
                                root.filePath(QStringLiteral("never-made"))},
            .opensAtLogin = [] { return false; },
            .stopOpeningAtLogin = [&]() -> std::expected<void, QString> {
                // The comma counts the call, then returns a default-built expected, which means
                // success.
                return ++stopAsked, std::expected<void, QString>();
            },
            .forgetPageSignIns = [&] { ++signInsForgotten; },
        };
        for (int run = 0; run < 2; ++run) { // the second start finds nothing left, and behaves the same
            start.forgetEverythingButData();
            // Web/page-1 is still listed while its files, subfolders and link are not: the folder
            // is emptied, not removed.
            QCOMPARE(tree(data), (QStringList{".brindlet-store", "Clipboard", "Clipboard/history.json",
                                              "Files", "Files/shelf.txt", "Settings",
                                              "Settings/settings.json", "Web", "Web/page-1"}));
            QCOMPARE(tree(root.filePath(QStringLiteral("cache"))), QStringList{"page-1"});
            QVERIFY(QFile::exists(outside + QStringLiteral("/keep.txt")));
            QCOMPARE(LanguageChoiceFile(preferences).read(), std::nullopt);
        }
        QCOMPARE(stopAsked, 0); // never registered: nothing to stop
        // Unlike the login item, the sign-ins are forgotten on each run, whether or not anything
        // was left to delete.
        QCOMPARE(signInsForgotten, 2);
    }

    void failedLoginItemDoesNotStopTheRest() {
        bool forgotten = false;
        NewUserStart start{
            .opensAtLogin = [] { return true; },
            .stopOpeningAtLogin = []() -> std::expected<void, QString> {
                return std::unexpected(QStringLiteral("errno 13"));
            },
            .forgetPageSignIns = [&] { forgotten = true; },
        };
        // Has to come before the call that warns. Qt Test also fails the test if this exact
        // message never arrives.
        QTest::ignoreMessage(QtWarningMsg, "Brindlet New: could not stop opening at login: errno 13");
        start.forgetEverythingButData();
        QVERIFY(forgotten);
    }
};

BRINDLET_TEST(TestNewUserStart)
#include "tst_NewUserStart.moc"
