#include "platform/HandOff/DesktopHandOff.h"

#include "core/Log.h"
#include "platform/HandOff/DesktopExec.h"
#include "platform/HandOff/FileManagerReveal.h"

#include <QDesktopServices>
#include <QProcess>

namespace brindlet {
namespace {

bool start(const QString& application, const QList<QUrl>& urls) {
    const QHash<QString, QString> keys = DesktopExec::entryKeys(application);
    const std::optional<QString> exec = DesktopExec::value(keys, QStringLiteral("Exec"));
    const std::optional<QList<QStringList>> lines =
        exec ? DesktopExec::commands(*exec, urls,
                                     DesktopExec::value(keys, QStringLiteral("Name")).value_or(QString()),
                                     application)
             : std::nullopt;
    if (!lines) {
        qCWarning(Log::handOff()) << "no command to start in" << application;
        return false;
    }
    bool started = true;
    for (QStringList arguments : *lines) {
        const QString program = arguments.takeFirst();
        if (!QProcess::startDetached(program, arguments)) {
            qCWarning(Log::handOff()) << "could not start" << program << "of" << application;
            started = false;
        }
    }
    return started;
}

} // namespace

bool DesktopHandOff::open(const QList<QUrl>& urls, const QString& application) {
    if (!application.isEmpty())
        return start(application, urls);
    bool opened = true;
    for (const QUrl& url : urls) {
        if (!QDesktopServices::openUrl(url)) {
            qCWarning(Log::handOff()) << "no application opened" << url.scheme() << "address";
            opened = false;
        }
    }
    return opened;
}

bool DesktopHandOff::openApplication(const QString& application) {
    return start(application, {});
}

void DesktopHandOff::reveal(const QList<QUrl>& files) {
    FileManagerReveal::show(files);
}

} // namespace brindlet
