#pragma once

// The application's data folder as another program reads and writes it: its settings file, notes
// and files.

#include "TestFiles.h"
#include "e2e/AppProcess.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <chrono>
#include <thread>
#include <utility>

namespace brindlet::e2e {

// Where the settings file of the data folder goes (the folder holds the store's marker).
inline QString settingsPath(const QString& home) {
    QDirIterator found(home + QStringLiteral("/XDG_DATA_HOME"), {QStringLiteral(".brindlet-store")},
                       QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return found.hasNext() ? QFileInfo(found.next()).dir().filePath(QStringLiteral("Settings/settings.json"))
                           : QString();
}

// The clipboard history of the data folder whose settings file is at `settings`.
inline QString historyPath(const QString& settings) {
    return QFileInfo(settings).dir().filePath(QStringLiteral("../Clipboard/history.json"));
}

inline QJsonObject settings(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("values")).toObject();
}

inline bool writeSettings(const QString& path, const QJsonObject& values) {
    const QJsonObject document{{QStringLiteral("format"), QStringLiteral("app.brindlet.settings")},
                               {QStringLiteral("version"), 1},
                               {QStringLiteral("values"), values}};
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(QJsonDocument(document).toJson()) > 0;
}

// The next start shows only these columns.
inline bool showOnly(const QString& path, const QJsonArray& columns) {
    QJsonObject values = settings(path);
    values.insert(QStringLiteral("columns.visible"), columns);
    return writeSettings(path, values);
}

// The panel shows one page column holding one page.
inline void showOnePage(QJsonObject& values, const QString& name, const QString& address) {
    const QString key = name.toLower();
    const QJsonObject page{{QStringLiteral("id"), QStringLiteral("p-") + key},
                           {QStringLiteral("address"), address},
                           {QStringLiteral("name"), name}};
    values.insert(QStringLiteral("pages.columns"),
                  QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("c-") + key},
                                         {QStringLiteral("pages"), QJsonArray{page}},
                                         {QStringLiteral("selected"), QStringLiteral("p-") + key}}});
    values.insert(QStringLiteral("columns.visible"), QJsonArray{QStringLiteral("page:c-") + key});
}

// The panel shows one page column for each page, side by side.
inline void showPages(QJsonObject& values, const QList<std::pair<QString, QString>>& pages) {
    QJsonArray columns;
    QJsonArray visible;
    for (const auto& [name, address] : pages) {
        const QString key = name.toLower();
        const QJsonObject page{{QStringLiteral("id"), QStringLiteral("p-") + key},
                               {QStringLiteral("address"), address},
                               {QStringLiteral("name"), name}};
        columns.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("c-") + key},
                                   {QStringLiteral("pages"), QJsonArray{page}},
                                   {QStringLiteral("selected"), QStringLiteral("p-") + key}});
        visible.append(QStringLiteral("page:c-") + key);
    }
    values.insert(QStringLiteral("pages.columns"), columns);
    values.insert(QStringLiteral("columns.visible"), visible);
}

inline QJsonObject twoProfiles() {
    const auto profile = [](const char* id, const char* name) {
        return QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)},
                           {QStringLiteral("name"), QString::fromLatin1(name)}};
    };
    QJsonObject values;
    values.insert(QStringLiteral("profiles.list"),
                  QJsonArray{profile("home", "Home"), profile("work", "Work")});
    values.insert(QStringLiteral("profiles.active"), QStringLiteral("home"));
    return values;
}

// Page columns "Site" and "Other" past the welcome, in a panel tall enough for the sidebar to show
// a button for each page.
inline bool showSiteAndOther(const QString& path, const QString& site, const QString& other) {
    QJsonObject values = settings(path);
    values.insert(QStringLiteral("general.welcomeShown"), true);
    showPages(values, {{QStringLiteral("Site"), site}, {QStringLiteral("Other"), other}});
    values.insert(QStringLiteral("panel.height"), 900);
    return writeSettings(path, values);
}

// Whether any file under the folder holds the bytes.
inline QString fileHolding(const QString& folder, const QByteArray& bytes) {
    for (QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         files.hasNext();) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
            return file.fileName();
    }
    return {};
}

// The notes of the notes folders under a folder (checkpoints and rescued copies live elsewhere).
inline QStringList notesUnder(const QString& folder) {
    QStringList found;
    for (QDirIterator files(folder, {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories);
         files.hasNext();) {
        const QString path = files.next();
        if (QFileInfo(path).dir().dirName() == QLatin1String("Notes"))
            found.append(path);
    }
    return found;
}

// Every file under a folder that holds the bytes (notes, checkpoints, rescued copies).
inline QStringList filesHolding(const QString& folder, const QByteArray& bytes) {
    QStringList found;
    for (QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
            found.append(file.fileName());
    }
    return found;
}

// The note under a folder whose file holds the bytes.
inline QString noteHolding(const QString& folder, const QByteArray& bytes) {
    for (const QString& path : notesUnder(folder)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
            return path;
    }
    return {};
}

// Writes a file with the bytes, making its folder.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Keeps a volume full from a thread of its own: room that the program frees is taken again.
class KeptFull {
public:
    explicit KeptFull(const brindlet::test::TemporaryVolume& volume)
        : m_filler([&volume](std::stop_token stop) {
              while (!stop.stop_requested()) {
                  volume.fill();
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}

private:
    std::jthread m_filler;
};

// A first start and quit make the data folder; then the settings get two profiles. Answers
// the settings file's path, empty when the first start wrote none.
inline QString seed(const QString& home) {
    AppProcess first(home);
    first.start();
    if (!QTest::qWaitFor(published, 20000))
        return {};
    first.terminate();
    if (!first.process().waitForFinished(20000) || first.process().exitCode() != 0)
        return {};
    const QString path = settingsPath(home);
    if (path.isEmpty() || !writeSettings(path, twoProfiles()))
        return {};
    return path;
}

// As seed, with the first start's question answered.
inline QString seedPastWelcome(const QString& home) {
    const QString path = seed(home);
    if (path.isEmpty())
        return {};
    QJsonObject values = settings(path);
    values.insert(QStringLiteral("general.welcomeShown"), true);
    return writeSettings(path, values) ? path : QString();
}

} // namespace brindlet::e2e
