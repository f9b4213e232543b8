#pragma once

#include "app/Web/PageViewDelegate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QWidget;

namespace brindlet {

class Clock;
class PageView;

// The notes column's web app: one page in the default website data store, or a centred message
// where no page can be shown (no address, a test copy, a page that kept crashing). Links to other
// sites and apps leave the panel through the owner's callbacks. Main thread only.
class NotesWebArea final : public QObject, public PageViewDelegate {
    Q_OBJECT

public:
    // Makes the page's view; may answer nothing when no web engine can be loaded.
    using ViewMaker = std::function<std::unique_ptr<PageView>()>;

    // Without `signIns` a server's sign-in request is refused.
    NotesWebArea(bool isTestCopy, ServerSignIns* signIns, const Clock& clock, ViewMaker makeView);
    ~NotesWebArea() override;

    // Whether a link to another app (target, the page's address, from the main frame) may open.
    std::function<bool(const QUrl&, const std::optional<QUrl>&, bool)> confirmOpening;

    // Holds the page or the message; the owner puts it in place. Object name "notes.web".
    QWidget* container() const { return m_container; }
    PageView* webView() const { return m_view.get(); }
    const std::optional<QUrl>& address() const { return m_address; }
    // The message shown, or an empty text.
    QString message() const;

    // Loads the address, unless it is loaded already; nothing shows the no-address message.
    void show(const std::optional<QUrl>& url);
    // Stops and drops the page; the address and the message stay.
    void unload();
    // The page again, or the address anew when there is no page.
    void reload();

    // PageViewDelegate.
    bool decideNavigation(PageView& view, const NavigationRequest& request) override;
    void scriptAlert(PageView& view, const QUrl& frame, const QString& message) override;
    bool scriptConfirm(PageView& view, const QUrl& frame, const QString& message) override;
    ServerSignIns::Answer signInRequested(PageView& view, const ServerSignIns::Challenge& challenge) override;
    // Never a second window: the address loads in the area, goes out, or nowhere.
    bool windowRequested(PageView& view, const std::optional<QUrl>& target, bool sized) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // An address to open outside the panel.
    void openElsewhereRequested(const QUrl& url);

private:
    void showMessage(const QString& text);
    void crashed();
    void layOut();
    bool userActed(const PageView& view) const;

    const bool m_isTestCopy;
    QPointer<ServerSignIns> m_signIns;
    const Clock& m_clock;
    ViewMaker m_makeView;
    QPointer<QWidget> m_container;
    QLabel* m_placeholder;
    std::unique_ptr<PageView> m_view;
    std::optional<QUrl> m_address;
    bool m_showsMessage = false;
    // Clock times of the page's recent crashes.
    QList<double> m_crashes;
};

} // namespace brindlet
