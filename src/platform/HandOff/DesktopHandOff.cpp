/*
 * Hands URLs to other applications along two paths. With a chosen desktop entry, start reads its
 * keys, has DesktopExec build the command lines and launches them as detached processes. Without
 * one, each URL is first checked against the ApplicationIndex and then given to QDesktopServices.
 * A failure is logged and turns the answer false, but the remaining URLs or command lines are
 * still tried.
 */
#include "platform/HandOff/DesktopHandOff.h"

#include "core/Log.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/HandOff/DesktopExec.h"
#include "platform/HandOff/FileManagerReveal.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>

namespace brindlet {
namespace {

bool start(const QString& application, const QList<QUrl>& urls) {
    // The file is read once here, so Exec and Name come from the same state of it.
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
    // Each list is copied, because takeFirst removes the program and leaves just its arguments.
    for (QStringList arguments : *lines) {
        const QString program = arguments.takeFirst();
        // The result tells whether the process could be started, not how it fares afterwards.
        if (!QProcess::startDetached(program, arguments)) {
            qCWarning(Log::handOff()) << "could not start" << program << "of" << application;
            started = false;
        }
    }
    return started;
}

// Whether an installed application takes the address: one for the file's type (or a type it
// derives from), else one for the link's scheme.
bool hasApplication(const ApplicationIndex& index, const QUrl& url) {
    if (url.isLocalFile()) {
        // The ancestors widen the search: a text/x-csrc file is also taken by an application for
        // text/plain.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(url.toLocalFile());
        return !index.applicationsFor(QStringList{type.name()} + type.allAncestors()).isEmpty();
    }
    return !url.scheme().isEmpty() && index.defaultForScheme(url.scheme().toLower()).has_value();
}

} // namespace

bool DesktopHandOff::open(const QList<QUrl>& urls, const QString& application) {
    // A chosen application is started without asking the index whether it takes these URLs.
    if (!application.isEmpty())
        return start(application, urls);
    bool opened = true;
    const std::shared_ptr<ApplicationIndex> index = ApplicationIndex::shared();
    for (const QUrl& url : urls) {
        if (!hasApplication(*index, url)) {
            // The log gets the scheme alone, which keeps the address itself out of it.
            qCWarning(Log::handOff()) << "no application for" << url.scheme() << "address";
            opened = false;
        } else if (!QDesktopServices::openUrl(url)) {
            qCWarning(Log::handOff()) << "no application opened" << url.scheme() << "address";
            opened = false;
        }
    }
    return opened;
}

bool DesktopHandOff::openApplication(const QString& application) {
    // With no URLs, DesktopExec builds a single command line whose file codes have nothing to
    // insert.
    return start(application, {});
}

bool DesktopHandOff::openApplicationFor(const QString& mimeType) {
    const std::optional<DesktopEntry> entry = ApplicationIndex::shared()->defaultFor(mimeType);
    if (!entry) {
        qCWarning(Log::handOff()) << "no application for" << mimeType;
        return false;
    }
    return start(entry->path, {});
}

void DesktopHandOff::reveal(const QList<QUrl>& files) {
    FileManagerReveal::show(files);
}

} // namespace brindlet
