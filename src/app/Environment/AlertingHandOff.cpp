/*
 * Passes each request to the wrapped hand-off first and turns a failed one into an alert. When the
 * inner call returns false, a matching static builder composes the alert from the arguments alone,
 * m_tell receives it, and the caller still gets false. A success passes through silently. The
 * builders touch no members, so they also work without an instance.
 */
#include "app/Environment/AlertingHandOff.h"

#include "platform/HandOff/DesktopExec.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace brindlet {
namespace {

// An address as the user knows it; a call link's passcode and query stay out of sight.
QString shown(const QUrl& url) {
    if (url.isLocalFile())
        return QFileInfo(url.toLocalFile()).fileName();
    // The user name and password are dropped along with the query and fragment, so the alert keeps
    // little more than the scheme, host and path.
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

QString applicationName(const QString& application) {
    // Without a name from the desktop entry, the file name minus its last suffix stands in:
    // "org.example.Viewer.desktop" gives "org.example.Viewer".
    const QString name = DesktopExec::nameOf(application);
    return name.isEmpty() ? QFileInfo(application).completeBaseName() : name;
}

} // namespace

AlertingHandOff::AlertingHandOff(std::shared_ptr<FrontHandOff> inner, std::function<void(const Alert&)> tell)
    : m_inner(std::move(inner)), m_tell(std::move(tell)) {}

bool AlertingHandOff::open(const QList<QUrl>& urls, const QString& application) {
    if (m_inner->open(urls, application))
        return true;
    m_tell(notOpened(urls, application));
    return false;
}

bool AlertingHandOff::openApplication(const QString& application) {
    if (m_inner->openApplication(application))
        return true;
    m_tell(notStarted(application));
    return false;
}

bool AlertingHandOff::openApplicationFor(const QString& mimeType) {
    if (m_inner->openApplicationFor(mimeType))
        return true;
    m_tell(noApplicationFor(mimeType));
    return false;
}

void AlertingHandOff::reveal(const QList<QUrl>& files) {
    // There is no result to test here, so a reveal never leads to an alert.
    m_inner->reveal(files);
}

Alert AlertingHandOff::notOpened(const QList<QUrl>& urls, const QString& application) {
    Alert alert;
    const QString first = urls.isEmpty() ? QString() : shown(urls.first());
    // %n counts the items besides the first, so three URLs give the first one's name and "2 more".
    // An empty list takes the singular form with an empty name.
    alert.message =
        urls.size() > 1
            //: Alert title when nothing opened the items handed to other applications
            ? tr("“%1” and %n more could not be opened.", nullptr, int(urls.size() - 1)).arg(first)
            //: Alert title when nothing opened an address or a file
            : tr("“%1” could not be opened.").arg(first);
    // value(0) yields an empty URL for an empty list, where first() must not be called. The first
    // URL alone decides the explanation, even when several were handed over.
    const QUrl url = urls.value(0);
    const QString scheme = url.scheme().toLower();
    // A named application is blamed before the address is looked at, because the default handler
    // for its type or scheme played no part then.
    if (!application.isEmpty()) {
        alert.informativeText =
            tr("The application “%1” could not be started.").arg(applicationName(application));
    } else if (url.isLocalFile()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(url.toLocalFile());
        alert.informativeText =
            tr("No application is set up to open files of the type “%1”.").arg(type.comment());
    } else if (scheme == u"http" || scheme == u"https") {
        alert.informativeText = tr("No web browser is set up to open web links.");
    } else if (scheme == u"mailto") {
        alert.informativeText = tr("No mail application is set up to open mail links.");
    } else {
        alert.informativeText = tr("No application is set up to open “%1:” links.").arg(scheme);
    }
    return alert;
}

Alert AlertingHandOff::notStarted(const QString& application) {
    Alert alert;
    //: Alert title when a chosen application did not start
    alert.message = tr("“%1” could not be opened.").arg(applicationName(application));
    alert.informativeText = tr("The application is missing or could not be started.");
    return alert;
}

Alert AlertingHandOff::noApplicationFor(const QString& mimeType) {
    Alert alert;
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    // A name the MIME database doesn't know gives an invalid type without a description, so the
    // raw name is shown instead.
    const QString kind = type.isValid() ? type.comment() : mimeType;
    //: Alert title when no application is installed for a kind of file (e.g. calendar files)
    alert.message = tr("No application could be opened.");
    alert.informativeText = tr("No application is set up to open files of the type “%1”.").arg(kind);
    return alert;
}

} // namespace brindlet
