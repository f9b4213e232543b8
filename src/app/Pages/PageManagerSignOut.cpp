// Signing out of pages: their website data removed, their sign-ins forgotten, their views let go.

#include "app/Environment/AppShell.h"
#include "app/Pages/PageManager.h"
#include "app/Web/PageView.h"
#include "core/Log.h"
#include "core/Pages/PageRules.h"
#include "core/Settings/NotesWebApp.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"
#include "platform/Dialogs/Alert.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Web/WebStoreData.h"

#include <QPointer>

namespace brindlet {

namespace {

// Ten tries half a second apart put the last one about 4.5 seconds after the first.
constexpr int removalAttempts = 10;
constexpr double removalRetry = 0.5; // seconds

// The host of a page address as written, or nothing.
std::optional<QString> hostOf(const QString& address) {
    const std::optional<QUrl> url = PageRules::normalizedURL(address);
    if (!url)
        return std::nullopt;
    // The encoded form gives an international host its ASCII spelling, so hosts from different
    // addresses compare alike.
    const QString host = url->host(QUrl::FullyEncoded);
    if (host.isEmpty())
        return std::nullopt;
    return host;
}

// Runs the steps one after another, each when the one before has called back, then `done`.
using Step = std::function<void(std::function<void()>)>;
// Each step must call its callback exactly once: without the call the chain stops short of `done`,
// and a second call would run the later steps again. An empty list goes straight to `done`, which
// may itself be empty.
void runInOrder(std::shared_ptr<QList<Step>> steps, qsizetype next, std::function<void()> done) {
    if (next >= steps->size()) {
        if (done)
            done();
        return;
    }
    (*steps)[next](
        [steps, next, done = std::move(done)]() mutable { runInOrder(steps, next + 1, std::move(done)); });
}

} // namespace

// What is remembered is dropped after the release, so that nothing the release may leave there
// stays behind.
void PageManager::letGo(const QString& id) {
    release(id, false);
    m_remembered.remove(id);
    notify(id);
}

// Keeps the pages withheld until `removal` calls back. m_withheld is a count, not a flag, because
// removals of the same page can overlap: with two running it stands at 2, the first to end brings
// it to 1 and the page still waits, and the second brings it to 0 and frees it.
void PageManager::withholding(const QStringList& ids, std::function<void(std::function<void()>)> removal,
                              std::function<void()> done) {
    // Let go first, so that no view sends or writes back what is being removed; a column that
    // shows its page again at once gets a view that waits.
    for (const QString& id : ids) {
        ++m_withheld[id];
        letGo(id);
    }
    QPointer<PageManager> self(this);
    removal([self, ids, done = std::move(done)] {
        if (self)
            for (const QString& id : ids)
                if (--self->m_withheld[id] == 0) {
                    // The entry must be gone before letGo notifies, so that a column asking for
                    // the page again finds it free. This second letGo drops the view that was made
                    // to wait.
                    self->m_withheld.remove(id);
                    self->letGo(id);
                }
        // Runs even when the manager is gone, so `done` has to guard its own use of it. It is
        // called unchecked and must not be empty.
        done();
    });
}

void PageManager::tellRemovalsWait(const QString& reason) {
    // One question at a time; the next removal that waits tells again.
    if (m_tellingRemovalsWait)
        return;
    // Stays set while askHeld runs; a call made in that time returns at once and its reason is not
    // shown.
    m_tellingRemovalsWait = true;
    Alert alert;
    alert.message = tr("Website data could not be removed yet");
    //: %1 is the system's reason, like "No space left on device"
    alert.informativeText = tr("The removal could not be saved: %1. Brindlet keeps trying; the pages of the "
                               "site wait until their data is gone for good.")
                                .arg(reason);
    askHeld(alert);
    m_tellingRemovalsWait = false;
}

// A page with its own sign-in has its whole store cleared. For a shared one, only the data of its
// site leaves the shared store, which signs out the other shared pages of that site too. `done` is
// called on both paths, and also when the address has no host and nothing is removed.
void PageManager::signOut(const PageEntry& entry, std::function<void()> done) {
    QPointer<PageManager> self(this);
    auto finish = [self, done = std::move(done)] {
        if (self)
            self->m_services.shell.usage(QStringLiteral("pages.signedOut"));
        if (done)
            done();
    };
    if (entry.ownSignIn) {
        const std::optional<QUuid> store = dataStore(entry);
        m_signIns.forget(store);
        WebStoreData& stores = m_services.stores;
        withholding(
            {entry.id}, [&stores, store](std::function<void()> removed) { stores.removeAll(store, removed); },
            finish);
        return;
    }
    const std::optional<QString> host = hostOf(entry.address);
    if (!host) {
        finish();
        return;
    }
    const QString site = PageRules::registrableDomain(*host);
    // Only the current owner's shared store is touched here; signOutOfAll goes through the other
    // owners as well.
    const std::optional<QUuid> store = sharedStore(currentOwner());
    QList<QUrl> origins;
    QStringList ids;
    // Pages at mail.example.com and docs.example.com both belong to example.com, so signing out of
    // one collects both. This has to happen before withholding, which lets the views go and with
    // them their current addresses.
    for (const PageEntry& other : allPages()) {
        if (other.ownSignIn)
            continue;
        const std::optional<QString> otherHost = hostOf(other.address);
        if (!otherHost || PageRules::registrableDomain(*otherHost) != site)
            continue;
        // A live view may have moved away from the stored address, so both origins are collected,
        // the live one whatever its site.
        if (const PageView* live = liveView(other.id); live && !live->url().isEmpty())
            origins.append(live->url().adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment));
        if (const auto url = other.url())
            origins.append(url->adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment));
        ids.append(other.id);
    }
    withholding(
        ids,
        [self, site, store, origins](std::function<void()> removed) {
            if (self)
                self->forgetShared(site, store, origins, removed);
            else
                removed();
        },
        finish);
}

void PageManager::forgetShared(const QString& site, const std::optional<QUuid>& store,
                               const QList<QUrl>& origins, std::function<void()> done) {
    // The same origin often arrives twice, from the live view and from the stored address or from
    // several pages of a site, so duplicates are dropped before the store is asked.
    m_signIns.forget(store, site);
    QList<QUrl> unique;
    for (const QUrl& origin : origins)
        if (!unique.contains(origin))
            unique.append(origin);
    m_services.stores.removeSite(store, site, unique, std::move(done));
}

void PageManager::signOutOfAll(std::function<void()> done) {
    const QList<PageEntry> pages = allPages();
    m_signIns.forgetAll();
    for (const PageEntry& page : pages)
        letGo(page.id);
    // Stores are cleared one after another: for each owner the shared store, then one for each
    // page with its own sign-in. Two owners and three such pages make 2 × (1 + 3) = 8 steps before
    // the final sweep.
    auto steps = std::make_shared<QList<Step>>();
    WebStoreData& stores = m_services.stores;
    auto clear = [&stores](std::optional<QUuid> store) {
        return Step(
            [&stores, store](std::function<void()> next) { stores.removeAll(store, std::move(next)); });
    };
    for (const std::optional<QString>& owner : ownerList()) {
        steps->append(clear(sharedStore(owner)));
        for (const PageEntry& page : pages)
            if (page.ownSignIn)
                steps->append(clear(dataStoreID(page.id, owner)));
    }
    // Then every store there is, also those of pages and profiles that are gone.
    steps->append([steps, &stores, clear](std::function<void()> next) {
        // The store ids are read only when this step runs, after the known stores were cleared.
        // The sweep has a list of its own, whose end calls `next` and so completes the outer one.
        auto all = std::make_shared<QList<Step>>();
        for (const QUuid& id : stores.storeIDs())
            all->append(clear(id));
        runInOrder(all, 0, std::move(next));
    });
    QPointer<PageManager> self(this);
    runInOrder(steps, 0, [self, done = std::move(done)] {
        if (self)
            self->m_services.shell.usage(QStringLiteral("pages.signedOutOfAll"));
        if (done)
            done();
    });
}

// Expects `removed` to have left the page list already: allPages() stands for what remains, and a
// shared page still in it would keep its site's data.
void PageManager::forgetData(const QList<PageEntry>& removed) {
    QStringList notesSites;
    for (const QString& raw : m_services.settings.value(Setting::notesWebApps()))
        if (const auto app = enumFromRawValue<NotesWebApp>(raw))
            if (const auto fixed = address(*app))
                notesSites.append(*fixed);
    notesSites.append(m_services.settings.value(Setting::notesCustomWebApp()));
    forgetData(removed, allPages(), notesSites, std::nullopt);
}

void PageManager::forgetAllPages(const std::optional<QList<PageEntry>>& pages,
                                 const std::optional<QStringList>& profiles) {
    // Nothing is passed as remaining, neither pages nor notes sites, so no site is spared.
    m_signIns.forgetAll();
    forgetData(pages.value_or(allPages()), {}, {}, profiles);
}

void PageManager::forgetData(const QList<PageEntry>& pages, const QList<PageEntry>& remaining,
                             const QStringList& notesSites, const std::optional<QStringList>& profiles) {
    // A site keeps its data while a remaining shared page or a notes web app uses it. Removing one
    // of two shared pages of example.com clears nothing; removing the last one does. Pages with
    // their own sign-in do not count, as their data lies in separate stores.
    QSet<QString> keptSites;
    for (const PageEntry& page : remaining)
        if (!page.ownSignIn)
            if (const auto host = hostOf(page.address))
                keptSites.insert(PageRules::registrableDomain(*host));
    for (const QString& address : notesSites)
        if (const auto host = hostOf(address))
            keptSites.insert(PageRules::registrableDomain(*host));
    for (const PageEntry& page : pages) {
        if (page.ownSignIn) {
            // An own store serves this page alone, so it goes even when the page's site is kept.
            removeOwnStore(page.id);
            continue;
        }
        const std::optional<QString> host = hostOf(page.address);
        if (!host)
            continue;
        const QString site = PageRules::registrableDomain(*host);
        if (keptSites.contains(site))
            continue;
        QStringList owners;
        if (profiles) {
            owners = *profiles;
        } else {
            // The owner without a name is left out here, because the step for the store without an
            // id is added below in any case.
            for (const std::optional<QString>& owner : ownerList())
                if (owner)
                    owners.append(*owner);
        }
        QList<QUrl> origins;
        if (const auto url = page.url())
            origins.append(url->adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment));
        auto steps = std::make_shared<QList<Step>>();
        QPointer<PageManager> self(this);
        auto forget = [self, site, origins](std::optional<QUuid> store) {
            return Step([self, site, origins, store](std::function<void()> next) {
                if (self)
                    self->forgetShared(site, store, origins, std::move(next));
            });
        };
        steps->append(forget(std::nullopt));
        for (const QString& profile : owners)
            steps->append(forget(sharedStore(profile)));
        // No `done` is given, so nobody waits for the end. The loop goes on at once, and the
        // chains of different pages can overlap.
        runInOrder(steps, 0, {});
    }
}

// Clears one profile only: its shared store and its store for each page with its own sign-in.
// Without a list, the current pages are used.
void PageManager::forgetSignIns(const QString& profile, const std::optional<QList<PageEntry>>& pages) {
    removeStore(storeID(sharedStorePrefix + profile));
    for (const PageEntry& page : pages.value_or(allPages()))
        if (page.ownSignIn)
            removeStore(dataStoreID(page.id, profile));
}

void PageManager::removeOwnStore(const QString& pageID) {
    // The store id depends on both page and owner, so a page has a separate store to remove for
    // each owner.
    for (const std::optional<QString>& owner : ownerList())
        removeStore(dataStoreID(pageID, owner));
}

void PageManager::removeStore(const QUuid& id) {
    // Sign-ins are forgotten even when no store exists under this id; only an existing store goes
    // on to the removal.
    m_signIns.forget(id);
    if (!m_services.stores.storeIDs().contains(id))
        return;
    removeStoreWhenFree(id, 1, [](bool removed) {
        if (!removed)
            qCCritical(Log::app()) << "Website data could not be removed";
    });
}

// Tries at once and, on failure, schedules itself with the next attempt number. Counting starts at
// 1, so a failed attempt 10 is the last and `done` gets false.
void PageManager::removeStoreWhenFree(const QUuid& id, int attempt, std::function<void(bool)> done) {
    if (m_services.stores.removeStore(id)) {
        m_removals.erase(id);
        done(true);
        return;
    }
    if (attempt >= removalAttempts) {
        m_removals.erase(id);
        done(false);
        return;
    }
    // The pending retry is kept under the store's id, and the entry is erased when the removal
    // succeeds or is given up.
    m_removals[id] = m_services.clock.schedule(
        removalRetry, false, 0, [this, id, attempt, done] { removeStoreWhenFree(id, attempt + 1, done); });
}

} // namespace brindlet
