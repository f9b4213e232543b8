/*
 * Keeps the list of test classes and runs them one after another. Classes join the list from
 * static initialisers, before main starts; main then sets up the environment, creates the one
 * application object and makes, runs and destroys each chosen test in turn.
 */
#include "TestRegistry.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <utility>
#include <vector>

namespace brindlet::test {
namespace {
// The local static is made at the first call, so a registration from another source file finds the
// list ready in whatever order the initialisers run.
std::vector<std::pair<QByteArray, TestFactory>>& registry() {
    static std::vector<std::pair<QByteArray, TestFactory>> tests;
    return tests;
}
} // namespace

int registerTest(const char* name, TestFactory factory) {
    registry().emplace_back(name, std::move(factory));
    return int(registry().size());
}

QString artifactsPath(const QString& fileName) {
    QDir().mkpath(QStringLiteral(BRINDLET_ARTIFACTS_DIR));
    return QDir(QStringLiteral(BRINDLET_ARTIFACTS_DIR)).filePath(fileName);
}
} // namespace brindlet::test

// Runs every registered test class. BRINDLET_TEST_CLASS=Name runs one of them.
// The user's own folders are never touched: every XDG folder points into a temporary one.
int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString path = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        qputenv(name, path.toLocal8Bit());
    }
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    QApplication app(argc, argv);
    const QByteArray only = qgetenv("BRINDLET_TEST_CLASS");
    int failures = 0;
    for (const auto& [name, factory] : brindlet::test::registry()) {
        if (!only.isEmpty() && only != name)
            continue;
        std::unique_ptr<QObject> test(factory());
        failures += QTest::qExec(test.get(), argc, argv);
    }
    // Reduced to 0 or 1 because an exit status keeps only its low eight bits: 256 failures would
    // read as 0.
    return failures == 0 ? 0 : 1;
}
