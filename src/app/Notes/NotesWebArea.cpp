/*
 * Runs the one page of the notes column inside a container widget. show() gets a view from the
 * maker, ties it to this object as delegate and loads the address; unload() undoes those ties.
 * What the page asks for comes back through the delegate methods, which mostly leave the choice to
 * NotesWebRules or ServerSignIns. m_address outlives the view, so reload() can start again from it
 * after an unload or a crash.
 */
#include "app/Notes/NotesWebArea.h"

#include "app/Look/Theme.h"
#include "app/Web/PageView.h"
#include "app/Web/ServerSignIns.h"
#include "core/Notes/NotesWebRules.h"
#include "core/Timers/Clock.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace brindlet {

NotesWebArea::NotesWebArea(bool isTestCopy, ServerSignIns* signIns, const Clock& clock, ViewMaker makeView)
    : m_isTestCopy(isTestCopy), m_signIns(signIns), m_clock(clock), m_makeView(std::move(makeView)),
      m_container(new QWidget), m_placeholder(new QLabel(m_container)) {
    m_container->setObjectName(QStringLiteral("notes.web"));
    // The container has no layout, so its resizes are caught in eventFilter() to place the page
    // and the label.
    m_container->installEventFilter(this);
    m_placeholder->setObjectName(QStringLiteral("notes.web.placeholder"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    // A message may contain a web address, which must not be taken for rich text.
    m_placeholder->setTextFormat(Qt::PlainText);
    m_placeholder->hide();
}

NotesWebArea::~NotesWebArea() {
    // The page's widget leaves the container before the container goes.
    m_view.reset();
    // Does nothing when a parent widget has already deleted the container, as the QPointer is then
    // null.
    delete m_container.data();
}

QString NotesWebArea::message() const {
    return m_showsMessage ? m_placeholder->text() : QString();
}

void NotesWebArea::show(const std::optional<QUrl>& url) {
    // The same address keeps its page; after an unload or a crash it loads anew.
    if (url == m_address && (m_view || (m_isTestCopy && m_showsMessage)))
        return;
    // Kept even when no view comes of it, so that a later reload() has an address to try.
    m_address = url;
    unload();
    if (!url) {
        showMessage(tr("Enter the web address of your notes app in Settings → Notes."));
        return;
    }
    if (m_isTestCopy) {
        showMessage(QStringLiteral("Test copies load no web pages.\n") + url->toString(QUrl::FullyEncoded));
        return;
    }
    m_showsMessage = false;
    m_placeholder->hide();
    m_view = m_makeView ? m_makeView() : nullptr;
    if (!m_view)
        return;
    PageView* view = m_view.get();
    view->setDelegate(this);
    view->signIn.store = std::nullopt;
    if (ServerSignIns* signIns = m_signIns.data())
        signIns->follow(*view);
    // Queued because crashed() may drop the view, which must not happen while the view is still
    // emitting.
    connect(view, &PageView::crashed, this, &NotesWebArea::crashed, Qt::QueuedConnection);
    QWidget* widget = view->widget();
    widget->setObjectName(QStringLiteral("notes.web.view"));
    widget->setParent(m_container);
    widget->setGeometry(m_container->rect());
    // setParent() hides a widget, so it has to be shown again.
    widget->show();
    view->load(*url);
}

// Delegate and signals are cut before the widget is taken out, so a page on its way out no longer
// reaches this object.
void NotesWebArea::unload() {
    if (!m_view)
        return;
    m_view->stop();
    m_view->setDelegate(nullptr);
    m_view->disconnect(this);
    ServerSignIns::removeForm(*m_view);
    if (QWidget* widget = m_view->widget()) {
        widget->hide();
        // Deletion of the view is deferred; without a parent, its widget can't be deleted along
        // with the container in the meantime.
        widget->setParent(nullptr);
    }
    // The engine may still be inside a call of this view.
    m_view.release()->deleteLater();
}

void NotesWebArea::reload() {
    if (m_view)
        m_view->reload();
    else
        show(m_address);
}

// An input exactly inputWindow ago no longer counts.
bool NotesWebArea::userActed(const PageView& view) const {
    return m_clock.now() - view.lastInput() < NotesWebRules::inputWindow;
}

// True lets the page navigate in its own view. An address that goes elsewhere also answers false,
// so the page stays where it is.
bool NotesWebArea::decideNavigation(PageView& view, const NavigationRequest& request) {
    const QUrl& target = request.url;
    switch (NotesWebRules::navigation(target, request.isMainFrame, userActed(view))) {
    case NotesWebRules::Navigation::allow:
        return true;
    case NotesWebRules::Navigation::cancel:
        return false;
    case NotesWebRules::Navigation::openElsewhere:
        emit openElsewhereRequested(target);
        return false;
    case NotesWebRules::Navigation::confirm: {
        const QUrl current = view.url();
        // Without a callback the answer is no.
        if (confirmOpening &&
            confirmOpening(target, current.isEmpty() ? std::nullopt : std::optional(current),
                           request.isMainFrame))
            emit openElsewhereRequested(target);
        return false;
    }
    }
    return false;
}

// The view that asked is reused for loadHere; a request without an address is dropped.
bool NotesWebArea::windowRequested(PageView& view, const std::optional<QUrl>& target, bool sized) {
    Q_UNUSED(sized);
    if (!target)
        return false;
    const QUrl current = view.url();
    switch (NotesWebRules::newWindow(*target, current.isEmpty() ? std::nullopt : std::optional(current),
                                     userActed(view))) {
    case NotesWebRules::NewWindow::drop:
        break;
    case NotesWebRules::NewWindow::loadHere:
        view.load(*target);
        break;
    case NotesWebRules::NewWindow::openElsewhere:
        emit openElsewhereRequested(*target);
        break;
    }
    return false;
}

void NotesWebArea::scriptAlert(PageView& view, const QUrl& frame, const QString& message) {
    // A web app in the panel shows no dialogs of its own.
    Q_UNUSED(view);
    Q_UNUSED(frame);
    Q_UNUSED(message);
}

// The page gets the answer Cancel would give, without waiting.
bool NotesWebArea::scriptConfirm(PageView& view, const QUrl& frame, const QString& message) {
    Q_UNUSED(view);
    Q_UNUSED(frame);
    Q_UNUSED(message);
    return false;
}

ServerSignIns::Answer NotesWebArea::signInRequested(PageView& view,
                                                    const ServerSignIns::Challenge& challenge) {
    // Null when none was given and also once the ServerSignIns object is gone.
    if (!m_signIns)
        return {ServerSignIns::Answer::Kind::withoutSignIn, std::nullopt};
    return m_signIns->answer(challenge, view);
}

// Being queued, the call may arrive after unload(), hence the check for a view.
void NotesWebArea::crashed() {
    if (!m_view)
        return;
    ServerSignIns::removeForm(*m_view);
    if (NotesWebRules::crashed(m_crashes, m_clock.now())) {
        const QUrl current = m_view->url();
        // The address the page had reached comes before the tab's own, so a reload returns to the
        // same place.
        const QUrl target = current.isEmpty() ? m_address.value_or(QUrl()) : current;
        if (!target.isEmpty()) {
            m_view->load(target);
            return;
        }
    }
    // m_address stays, and with no view left, show() with the same address loads it anew.
    unload();
    //: Notes: a notes web app in a tab of the Notes column stopped working
    showMessage(tr("The notes app stopped working. Choose its tab again to load it."));
}

void NotesWebArea::showMessage(const QString& text) {
    m_placeholder->setText(text);
    // Font and colour as the look is now: a message stays until the tab is chosen again.
    m_placeholder->setFont(Theme::font(12));
    QPalette palette = m_placeholder->palette();
    palette.setColor(QPalette::WindowText, Theme::color(ThemePalette::quietText(), m_placeholder));
    m_placeholder->setPalette(palette);
    m_showsMessage = true;
    m_placeholder->show();
    m_placeholder->raise();
    layOut();
}

void NotesWebArea::layOut() {
    const QRect bounds = m_container->rect();
    if (m_view && m_view->widget())
        m_view->widget()->setGeometry(bounds);
    // Leaves a strip about 60 high in the middle: a height of 600 gives margins of 270. Below 92
    // the margin stays at 16, so a height of 80 leaves 48.
    const int vertical = std::max(16, bounds.height() / 2 - 30);
    m_placeholder->setGeometry(bounds.adjusted(16, vertical, -16, -vertical));
}

bool NotesWebArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_container && event->type() == QEvent::Resize)
        layOut();
    // The base answers false, so the container still gets its resize event.
    return QObject::eventFilter(watched, event);
}

} // namespace brindlet
