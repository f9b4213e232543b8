// Links clicked in a note: another note of the folder opens here; web addresses open in the
// browser; other schemes only after the user agrees.
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NotesController.h"
#include "app/Notes/NotesLibrary.h"
#include "core/Notes/NoteText.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/Dialogs.h"

#include <QCoreApplication>
#include <QUrl>

namespace brindlet {

void NotesController::openLink(const QString& link) {
    const QString trimmed = link.trimmed();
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
    if (!url.isValid() || url.scheme().isEmpty()) {
        //: Notes: a link in a note names nothing that can be opened
        showError(QCoreApplication::translate("NotesController", "This link can’t be opened."));
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        outside(url);
        return;
    }
    // Other schemes start other applications: only after the user says so.
    Alert alert;
    alert.style = Alert::Style::question;
    alert.message = QCoreApplication::translate("NotesController", "Open this link?");
    alert.informativeText = QCoreApplication::translate("NotesController", "“%1” opens in another app.")
                                .arg(url.toString(QUrl::FullyEncoded).left(300));
    alert.buttons = {QCoreApplication::translate("NotesController", "Cancel"),
                     QCoreApplication::translate("NotesController", "Open")};
    if (runModal([&] { return m_services.dialogs.run(alert); }) != Dialogs::secondButton)
        return;
    outside(url);
}

} // namespace brindlet
