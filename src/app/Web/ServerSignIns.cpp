/*
 * Turns a server's challenge into a known sign-in, a remembered one or a form laid over the page,
 * and learns from the load that follows whether it worked. answer() leaves its marks in the view's
 * SignInState; follow() ties the view's load signals to navigationStarted(), arrived() and
 * navigationFailed(), which reset or settle those marks. By area, m_known holds the sign-ins in
 * use, m_toKeep those waiting to be written and m_lookups the keyring reads already begun. A typed
 * sign-in enters m_known, the page loads again, and the new challenge finds it there.
 */
#include "app/Web/ServerSignIns.h"

#include "app/Web/KeychainSignIns.h"
#include "app/Web/PageView.h"
#include "app/Web/SignInForm.h"
#include "core/Continuation.h"
#include "core/Pages/PageRules.h"
#include "core/Timers/Clock.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <QWidget>

namespace brindlet {

namespace {

using Kind = ServerSignIns::Answer::Kind;

// Strips what samePage() ignores and gives an empty path its slash, so that a bare host and the
// same host followed by a slash compare equal.
QString plain(const QUrl& url) {
    QUrl copy = url;
    copy.setFragment(QString());
    copy.setUserInfo(QString());
    if (copy.path().isEmpty())
        copy.setPath(QStringLiteral("/"));
    const QString text = copy.toString(QUrl::FullyEncoded);
    return text.isEmpty() ? url.toString(QUrl::FullyEncoded) : text;
}

// A future already finished with an empty result: without a keeper, answer() skips its event loop
// and goes on to the form.
QFuture<std::optional<SavedSignIn>> none() {
    QPromise<std::optional<SavedSignIn>> promise;
    promise.start();
    promise.addResult(std::optional<SavedSignIn>());
    promise.finish();
    return promise.future();
}

} // namespace

ServerSignIns::ServerSignIns(Clock& clock, KeychainSignIns* keeper, QObject* parent)
    : QObject(parent), m_clock(clock), m_keeper(keeper) {}

ServerSignIns::~ServerSignIns() = default;

bool ServerSignIns::samePage(const QUrl& first, const QUrl& second) {
    return plain(first) == plain(second);
}

// An area already in the view's answered set means that the sign-in given in this load was
// refused. So the first challenge tries m_known and the keyring, and a repeated one goes on to the
// form. Proxies, and areas that do not serve the page's own address, get the default handling.
ServerSignIns::Answer ServerSignIns::answer(const Challenge& challenge, PageView& view) {
    if (challenge.proxy)
        return {};
    const QUrl& address = challenge.address;
    const QString scheme = address.scheme().toLower();
    const SignInArea area =
        SignInArea::make(view.signIn.store, address.host(QUrl::FullyEncoded),
                         address.port(int(SignInArea::usualPort(scheme))), scheme, challenge.realm);
    const QUrl pageURL = view.signInAddress();
    if (pageURL.isEmpty() || !area.serves(pageURL))
        return {};
    const bool onPage = samePage(address, pageURL);
    const int load = view.signIn.load;
    const bool failed = view.signIn.answered.contains(area);

    if (!failed) {
        if (!m_known.contains(area)) {
            // Other code runs during the wait below. The count tells whether sign-ins were
            // forgotten meanwhile, the pointer whether the view still exists, and load whether it
            // has moved on to another navigation.
            const qint64 forgets = m_forgets;
            QFuture<std::optional<SavedSignIn>> read = saved(area);
            QPointer<PageView> alive(&view);
            if (!read.isFinished()) {
                QEventLoop loop;
                QFutureWatcher<std::optional<SavedSignIn>> watcher;
                connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
                watcher.setFuture(read);
                TimerHandle timeout = m_clock.schedule(readWait, false, 0, [&loop] { loop.quit(); });
                // The page's engine is stopped while this loop runs: however the clock goes (a
                // test's may stand still), the wait ends after readWait of real time too.
                QTimer realTimeout;
                realTimeout.setSingleShot(true);
                connect(&realTimeout, &QTimer::timeout, &loop, &QEventLoop::quit);
                realTimeout.start(std::chrono::milliseconds(qint64(readWait * 1000)));
                loop.exec();
            }
            // result() would block on a read that timed out, and it needs a stored result, hence
            // the first two tests. The continuation in saved() may have entered the same sign-in
            // already; enterRemembered() then does nothing.
            if (read.isFinished() && read.resultCount() > 0 && forgets == m_forgets) {
                if (const std::optional<SavedSignIn> signIn = read.result())
                    enterRemembered(area, *signIn);
            }
            // The pointer must be tested first, as view is a dangling reference once the page is
            // gone. A challenge from an earlier load must not leave its marks on the present one.
            if (!alive || view.signIn.load != load)
                return {Kind::withoutSignIn, std::nullopt};
        }
        if (m_known.contains(area)) {
            Known& known = m_known[area];
            known.used = true;
            // Marks the sign-in that the page itself depends on; arrived() takes the page's
            // arrival as its proof. The sign-in of a mere part of the page gets no such proof and
            // relies on the delay in keepSoon().
            if (onPage)
                view.signIn.own = area;
            view.signIn.answered.insert(area);
            const SavedSignIn signIn = known.signIn;
            keepSoon(area);
            return {Kind::signIn, signIn};
        }
    }

    std::optional<Known> refused;
    // An entry found here was refused in this load, as one not yet tried has returned above.
    if (m_known.contains(area)) {
        // A proven sign-in survives the refusal of a part of the page, such as one image: that
        // request goes without, and the entry and the keyring stay as they are.
        if (m_known.value(area).proven && !onPage)
            return {Kind::withoutSignIn, std::nullopt};
        refused = m_known.take(area);
        m_toKeep.remove(area);
        if (view.signIn.own == area)
            view.signIn.own.reset();
        // This drops the cached lookup too, or the next challenge would read the refused sign-in
        // back from m_lookups.
        if (refused->saved)
            forgetSaved([area](const SignInArea& other) { return other == area; });
    }
    // After Cancel, further requests of the same load for this area do not bring the form back,
    // but a challenge for the page's own address does. navigationStarted() empties the set.
    if (!onPage && view.signIn.declined.contains(area))
        return {Kind::withoutSignIn, std::nullopt};
    ask(area, address, view, refused, failed, area.isSecure());
    return {Kind::withoutSignIn, std::nullopt};
}

// Starts one read for an area and shares its future with later challenges until keep() or
// forgetSaved() removes the entry. An empty answer is cached as well.
QFuture<std::optional<SavedSignIn>> ServerSignIns::saved(const SignInArea& area) {
    if (!m_keeper)
        return none();
    if (const auto found = m_lookups.constFind(area); found != m_lookups.constEnd())
        return found->future;
    const qint64 forgets = m_forgets;
    QFuture<std::optional<SavedSignIn>> read = m_keeper->signIn(area);
    m_lookups.insert(area, {read, forgets});
    // A read that comes after the challenge stopped waiting still answers the next one.
    continueOn(read, this, [this, area, forgets](const std::optional<SavedSignIn>& signIn) {
        // One counter serves all areas, so forgetting another area also discards this result. The
        // finished future then stays in m_lookups, and the next challenge takes it from there
        // under the new count.
        if (signIn && forgets == m_forgets)
            enterRemembered(area, *signIn);
    });
    return read;
}

// The first entry wins: a sign-in typed while the read was under way is not overwritten by the one
// from the keyring. The entry starts as saved, so that a refusal removes it from the keyring too.
void ServerSignIns::enterRemembered(const SignInArea& area, const SavedSignIn& signIn) {
    if (m_known.contains(area))
        return;
    m_known.insert(area, Known{signIn, m_nextCredential++, false, false, true});
}

// Starts the wait after which a sign-in that was not refused is written. The credential number
// ties the timer to one entry: if entry 4 is refused and entry 5 typed within the 3 seconds, the
// timer of 4 finds another number and writes nothing.
void ServerSignIns::keepSoon(const SignInArea& area) {
    if (!m_toKeep.contains(area) || !m_known.contains(area))
        return;
    const quint64 credential = m_known.value(area).credential;
    const quint64 id = m_nextTimer++;
    m_timers[id] = m_clock.schedule(keepDelay, false, 0, [this, area, credential, id] {
        if (m_known.contains(area) && m_known.value(area).credential == credential)
            keep(area);
        m_timers.erase(id);
    });
}

// Taking the sign-in out of m_toKeep turns later calls into no-ops, so the timer, arrived() and
// flush() may all call this for the same one.
void ServerSignIns::keep(const SignInArea& area) {
    if (!m_keeper || !m_toKeep.contains(area))
        return;
    const SavedSignIn signIn = m_toKeep.take(area);
    if (m_known.contains(area))
        m_known[area].saved = true;
    // A read made before this write would go on giving the old answer.
    m_lookups.remove(area);
    m_keeper->keep(signIn, area);
}

QFuture<void> ServerSignIns::flush() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    if (!m_keeper) {
        promise->finish();
        return promise->future();
    }
    // keys() returns a copy, which the loop needs because keep() removes entries from m_toKeep. An
    // area missing from m_known yields a default entry, which is unused and so skipped.
    for (const SignInArea& area : m_toKeep.keys())
        if (m_known.value(area).used)
            keep(area);
    // The keeper and the timer both end here, in either order. The shared flag lets the first
    // finish the promise and makes the second do nothing.
    auto finished = std::make_shared<bool>(false);
    auto finishOnce = [promise, finished] {
        if (std::exchange(*finished, true))
            return;
        promise->finish();
    };
    continueOn(m_keeper->settled(), this, finishOnce);
    const quint64 id = m_nextTimer++;
    m_timers[id] = m_clock.schedule(flushWait, false, 0, [this, finishOnce, id] {
        finishOnce();
        m_timers.erase(id);
    });
    return promise->future();
}

// Raising the count makes reads still under way drop their results, which would otherwise bring
// back what is being forgotten.
void ServerSignIns::forgetSaved(const Test& test) {
    ++m_forgets;
    m_lookups.removeIf([&](const auto& entry) { return test(entry.key()); });
    if (m_keeper)
        m_keeper->forget(test);
}

void ServerSignIns::forgetMatching(const Test& test) {
    m_known.removeIf([&](const auto& entry) { return test(entry.key()); });
    m_toKeep.removeIf([&](const auto& entry) { return test(entry.key()); });
    forgetSaved(test);
}

// Without a domain the whole store matches. A store of none matches the areas that have none, not
// those of every store.
void ServerSignIns::forget(const std::optional<QUuid>& store, const std::optional<QString>& domain) {
    forgetMatching([store, domain](const SignInArea& area) {
        return area.store == store && (!domain || PageRules::registrableDomain(area.server) == *domain);
    });
}

void ServerSignIns::forgetAll() {
    forgetMatching([](const SignInArea&) { return true; });
}

// Shows the view's single form or asks in it again. While it asks for one area in this load, a
// challenge for another area is dropped, so the question does not change under the user's hands.
void ServerSignIns::ask(const SignInArea& area, const QUrl& address, PageView& view,
                        const std::optional<Known>& refused, bool failed, bool encrypted) {
    SignInForm* form = view.signIn.form;
    const bool shown = form != nullptr;
    if (shown && form->asksInThisLoad && form->area() != area)
        return;
    if (!form)
        form = new SignInForm(view.widget());
    form->ask(area, failed, encrypted, refused ? std::optional(refused->signIn.name) : std::nullopt,
              refused && refused->saved ? std::optional(true) : std::nullopt, m_keeper != nullptr);
    // A form asked again answers for the latest area and address only.
    disconnect(form, nullptr, this, nullptr);
    QPointer<PageView> page(&view);
    connect(form, &SignInForm::signInRequested, this,
            [this, page, area, address](const SavedSignIn& typed, bool remember) {
                if (!page)
                    return;
                // The fresh number sets this entry apart from the refused one. It stays unused
                // until answer() hands it out, which keeps flush() from writing an untried
                // sign-in.
                m_known.insert(area, Known{typed, m_nextCredential++, false, false, false});
                if (remember)
                    m_toKeep.insert(area, typed);
                else
                    m_toKeep.remove(area);
                // Typed before the refused page arrived (a slow engine, a quick hand), a reload
                // would do nothing: the address is loaded anew.
                const bool arrived = page->signIn.arrived;
                // The engine tells of no start of the load this causes: it starts here.
                navigationStarted(*page);
                // navigationStarted() has emptied the answered set, so the next challenge gets the
                // typed sign-in instead of counting as a refusal. It has also reset arrived, which
                // is why that was read before.
                const QUrl current = page->signInAddress();
                if (arrived && !current.isEmpty() && (samePage(current, address) || area.serves(current)))
                    page->reload();
                else
                    page->load(address);
            });
    connect(form, &SignInForm::cancelled, this, [this, page, area] {
        if (!page)
            return;
        page->signIn.declined.insert(area);
        removeForm(*page);
    });
    if (shown)
        return;
    view.signIn.form = form;
    form->show();
    form->raise();
    // Focus is taken only from inside the page, so a form that opens does not interrupt typing
    // elsewhere. With a name filled in, the password field gets it.
    QWidget* focus = QApplication::focusWidget();
    if (view.widget() && focus && view.widget()->isAncestorOf(focus) && !form->isAncestorOf(focus))
        (form->nameField()->text().isEmpty() ? form->nameField() : form->passwordField())->setFocus();
}

void ServerSignIns::follow(PageView& view) {
    PageView* page = &view;
    connect(page, &PageView::loadStarted, this, [this, page] { navigationStarted(*page); });
    connect(page, &PageView::committed, this, [this, page] { arrived(*page); });
    // A page can also arrive without the commit that stands for it: the engine held the load
    // open after a sign-in request had no answer, and the reload with the answer gives no start.
    connect(page, &PageView::loadEnded, this, [this, page](bool ok) {
        if (ok)
            arrived(*page);
        else
            navigationFailed(*page);
    });
}

// The marks belong to one load. A form left from the last one stays up but no longer counts as
// asking, so arrived() or navigationFailed() removes it unless a new challenge asks first.
void ServerSignIns::navigationStarted(PageView& view) {
    SignInState& state = view.signIn;
    ++state.load;
    state.arrived = false;
    state.declined.clear();
    state.own.reset();
    state.answered.clear();
    if (state.form)
        state.form->asksInThisLoad = false;
}

// The page that comes with a refusal arrives too. By then answer() has reset own, so nothing is
// proven, and the form that asks in this load stays.
void ServerSignIns::arrived(PageView& view) {
    view.signIn.arrived = true;
    if (const std::optional<SignInArea> own = view.signIn.own) {
        if (m_known.contains(*own))
            m_known[*own].proven = true;
        keep(*own);
    }
    if (view.signIn.form && !view.signIn.form->asksInThisLoad)
        removeForm(view);
}

void ServerSignIns::navigationFailed(PageView& view) {
    if (view.signIn.form && !view.signIn.form->asksInThisLoad)
        removeForm(view);
}

void ServerSignIns::removeForm(PageView& view) {
    SignInForm* form = view.signIn.form;
    if (!form)
        return;
    // Looked up before hide(), which takes the focus away from the form.
    const bool focusInside = form->isAncestorOf(QApplication::focusWidget());
    view.signIn.form = nullptr;
    // Until it is gone the form answers no one.
    disconnect(form, &SignInForm::signInRequested, nullptr, nullptr);
    disconnect(form, &SignInForm::cancelled, nullptr, nullptr);
    form->clear();
    form->hide();
    // Cancel gets here from within the form's own signal, so the form must outlive this call.
    form->deleteLater();
    if (focusInside && view.widget())
        view.widget()->setFocus();
}

} // namespace brindlet
