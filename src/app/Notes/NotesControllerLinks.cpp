// Links clicked in a note: another note of the folder opens here; web addresses open in the
// browser; other schemes only after the user agrees; addresses that run script never.
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "core/Notes/NoteText.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/Dialogs.h"

#include <QCoreApplication>
#include <QUrl>

namespace brindlet {

namespace {

QString trimSpacesAndTabs(const QString& text) {
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Handed to the desktop, these would run script or show made-up content as a page.
bool runsScript(const QString& scheme) {
    return scheme == QLatin1String("javascript") || scheme == QLatin1String("vbscript") ||
           scheme == QLatin1String("data");
}

} // namespace

void NotesController::openLink(const QString& link) {
    const QString trimmed = trimSpacesAndTabs(link);
    if (!trimmed.contains(QLatin1String("://"))) {
        const QString decoded = QUrl::fromPercentEncoding(trimmed.toUtf8());
        if (NoteText::isNoteFile(decoded)) {
            const QString name = decoded.section(QLatin1Char('/'), -1);
            if (m_library->note(name)) {
                open(name, true);
                return;
            }
        }
    }
    QString address = trimmed;
    if (!address.contains(QLatin1Char(':')) && address.contains(QLatin1Char('.')))
        address = QStringLiteral("https://") + address;
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || scheme.isEmpty() || runsScript(scheme)) {
        //: Notes: a link in a note names nothing that can be opened (the link as written)
        showError(tr("“%1” is not a link that can be opened.").arg(link));
        return;
    }
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        outside(url);
        return;
    }
    // Other schemes start other applications: only after the user says so. Return cancels.
    Alert alert;
    alert.style = Alert::Style::question;
    if (url.isLocalFile()) {
        alert.message = tr("Show this file in the file manager?");
        //: Notes: the path of a linked file, in quotes
        alert.informativeText = tr("“%1”").arg(url.toLocalFile());
        alert.buttons = {tr("Cancel"), tr("Show in File Manager")};
    } else {
        alert.message = tr("Open this link?");
        //: Notes: a link that another application opens (its first 300 characters)
        alert.informativeText =
            tr("“%1” opens in another app.").arg(url.toString(QUrl::FullyEncoded).left(300));
        alert.buttons = {tr("Cancel"), tr("Open")};
    }
    if (runModal([&] { return m_services.dialogs.run(alert); }) != Dialogs::secondButton)
        return;
    if (url.isLocalFile())
        revealFile(url.toLocalFile());
    else
        outside(url);
}

} // namespace brindlet
