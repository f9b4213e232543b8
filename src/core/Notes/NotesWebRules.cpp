/*
 * Answers what a web page may do, from plain values passed in. A typed address becomes an http or
 * https URL, a navigation or a window request gets a verdict, and a crash is counted in a list
 * that the caller keeps. Nothing is stored here, so the caller supplies the time and whether the
 * user acted.
 */
#include "core/Notes/NotesWebRules.h"

#include "core/Pages/PageRules.h"

namespace brindlet::NotesWebRules {

namespace {

bool isWeb(const QString& scheme) {
    return scheme == u"http" || scheme == u"https";
}

QString domainOf(const std::optional<QUrl>& url) {
    if (!url || url->host().isEmpty())
        return {};
    return PageRules::registrableDomain(url->host(QUrl::FullyEncoded));
}

} // namespace

std::optional<QUrl> customAddress(const QString& typed) {
    qsizetype start = 0;
    qsizetype end = typed.size();
    while (start < end && (typed[start] == u' ' || typed[start] == u'\t'))
        ++start;
    while (end > start && (typed[end - 1] == u' ' || typed[end - 1] == u'\t'))
        --end;
    QString text = typed.mid(start, end - start);
    if (text.isEmpty())
        return std::nullopt;
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("https://"));
    // The scheme as written: QUrl would lower it.
    const QString scheme = text.section(QLatin1String("://"), 0, 0);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !isWeb(scheme))
        return std::nullopt;
    return url;
}

Navigation navigation(const QUrl& target, bool inMainFrame, bool userActed) {
    const QString scheme = target.scheme().toLower();
    if (target.isEmpty() || scheme.isEmpty())
        return Navigation::allow;
    if (isWeb(scheme) || scheme == u"about" || scheme == u"blob" || scheme == u"data")
        return Navigation::allow;
    // A web page never hands a local path or a script to the desktop.
    if (scheme == u"file" || scheme == u"javascript" || scheme == u"vbscript")
        return Navigation::cancel;
    // From here on the target belongs to some other app, so it needs both the main frame and
    // recent user input. This test comes before the mail and phone case, which therefore needs
    // them too.
    if (!inMainFrame || !userActed)
        return Navigation::cancel;
    if (scheme == u"mailto" || scheme == u"tel")
        return Navigation::openElsewhere;
    return Navigation::confirm;
}

NewWindow newWindow(const QUrl& target, const std::optional<QUrl>& page, bool userActed) {
    if (target.isEmpty() || !userActed || !isWeb(target.scheme().toLower()))
        return NewWindow::drop;
    if (domainOf(page) == domainOf(target) || PageRules::isSignIn(target, page))
        return NewWindow::loadHere;
    return NewWindow::openElsewhere;
}

bool crashed(QList<double>& crashes, double now) {
    // Old crashes go first, so the new one is weighed against recent ones. Crashes at 0, 20 and 59
    // leave three and answer false; at 0, 20 and 60 the first has expired, two remain and the
    // answer is true.
    crashes.removeIf([now](double time) { return now - time >= crashWindow; });
    crashes.append(now);
    return crashes.size() <= reloadsPerWindow;
}

} // namespace brindlet::NotesWebRules
