#include "app/Clipboard/ClipboardController.h"

#include "app/Clipboard/ClipboardService.h"
#include "app/Columns/ColumnInfo.h"
#include "app/Columns/PlaceholderView.h"
#include "app/Environment/ServiceTrace.h"

#include <QCoreApplication>

namespace brindlet {

ClipboardController::ClipboardController(ServiceTrace& trace, ClipboardService& service)
    : StandInContent(trace, ColumnID::clipboard, ColumnInfo::of(ColumnID::clipboard).title),
      m_service(service) {
    trace.note(QStringLiteral("clipboardColumn.make"));
    // The view goes with this content, so it can carry the connection.
    QObject::connect(&m_service, &ClipboardService::changed, view(), [this] { refresh(); });
    refresh();
}

void ClipboardController::forgetDeleted() {
    m_service.forgetDeleted();
}

QString ClipboardController::message() const {
    const int count = int(m_service.history().clips().size());
    // English has no translation file to pick the plural, so the one case has a text of its own.
    const QString clips = count == 1
                              //: The clipboard history holds one clip
                              ? QCoreApplication::translate("ClipboardController", "1 clip")
                              //: How many clips the clipboard history holds
                              : QCoreApplication::translate("ClipboardController", "%1 clips").arg(count);
    QString state;
    if (!m_service.canWatch())
        //: Clipboard column: the desktop (native Wayland) shows no other application's copies
        state = QCoreApplication::translate("ClipboardController", "Capture is off on this desktop");
    else if (m_service.isPaused())
        //: Clipboard header pill: keeping copies is paused
        state = QCoreApplication::translate("ClipboardController", "Paused");
    else if (m_service.isKeeping())
        //: Clipboard header pill: copies are being kept
        state = QCoreApplication::translate("ClipboardController", "Keeping");
    return state.isEmpty() ? clips : clips + QStringLiteral(" · ") + state;
}

void ClipboardController::refresh() {
    if (auto* placeholder = qobject_cast<PlaceholderView*>(view()))
        placeholder->setMessage(message());
}

} // namespace brindlet
