/*
 * Turns captures from the clipboard monitor into clips in the store's history. The monitor's
 * outcomes arrive in receive(), which queues captures until the store has loaded, turns some away
 * while saving is held back, and passes the rest to add(). There a capture either becomes a new
 * clip or is merged into the one with the same content, and its attachment bytes go to the store.
 * start() sets the limits and connections before watch() starts the monitor, and takeInWaiting()
 * empties the queue once the history is there. The clock drives the removal of concealed clips.
 */
#include "app/Clipboard/ClipboardIntake.h"

#include "app/Clipboard/ClipboardPictures.h"
#include "app/Clipboard/ClipboardStore.h"
#include "core/Log.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/Clock.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/Apps/FrontApplication.h"

#include <algorithm>

namespace brindlet {

ClipboardIntake::ClipboardIntake(const Services& services, ClipboardStore& store, ClipboardPictures& pictures)
    : m_settings(services.settings), m_clock(services.clock), m_front(services.front), m_apps(services.apps),
      m_store(store), m_pictures(pictures), m_monitor(services.pasteboard, services.clock, services.apps) {}

ClipboardIntake::~ClipboardIntake() {
    m_monitor.stop();
}

// Limits, the outcome connection and the front application are in place before watch() is called,
// so the first copy already meets them.
void ClipboardIntake::start() {
    applyLimits();
    // A change to one of the three settings sends all three limits to the monitor again.
    m_observations.push_back(m_settings.observe(
        QList<AnySettingKey>{Setting::clipboardSensitiveApps().erased(),
                             Setting::clipboardMaxTextKB().erased(), Setting::clipboardMaxImageMB().erased()},
        [this](const QString&) { applyLimits(); }));
    connect(&m_monitor, &ClipboardMonitor::outcome, this, &ClipboardIntake::receive);
    // The current application is handed over by hand because changed() reports later switches
    // only. Without a front application the monitor gets none from here.
    if (m_front) {
        const FrontApplication::App app = m_front->current();
        m_monitor.setFrontmost(app.id, app.name);
        connect(m_front, &FrontApplication::changed, this,
                [this](const FrontApplication::App& front) { m_monitor.setFrontmost(front.id, front.name); });
    }
    if (!m_monitor.canWatch())
        qCInfo(Log::clipboard(),
               "Clipboard capture is off: this desktop gives no access to other applications' copies");
}

void ClipboardIntake::watch() {
    m_monitor.start();
}

// The settings count in KB and MB, the monitor in bytes: 512 KB becomes 524288 and 10 MB becomes
// 10485760.
void ClipboardIntake::applyLimits() {
    ClipboardMonitor::Limits limits;
    limits.maxTextBytes = m_settings.value(Setting::clipboardMaxTextKB()) * 1024;
    limits.maxImageBytes = m_settings.value(Setting::clipboardMaxImageMB()) * 1024 * 1024;
    limits.sensitiveApps = m_settings.value(Setting::clipboardSensitiveApps());
    m_monitor.setLimits(limits);
}

void ClipboardIntake::receive(const ClipboardMonitor::Outcome& outcome) {
    // An outcome without a capture adds no clip, yet listeners of the store are still told.
    if (!outcome.capture) {
        m_store.notify();
        return;
    }
    const ClipCapture& capture = *outcome.capture;
    if (!m_store.isLoaded()) {
        m_capturedBeforeLoad.append(capture);
        return;
    }
    // While the store holds back, attachments pile up in memory, so this copy's bytes are added to
    // those already pending and the sum is held against the limit. A sum equal to the limit still
    // passes. Concealed copies and copies without attachments skip the check.
    if (m_store.isHoldingBack() && !capture.isConcealed && !capture.attachments.isEmpty()) {
        qint64 total = m_store.pendingBytes();
        for (const ClipCapture::Attachment& attachment : capture.attachments)
            total += attachment.data.size();
        if (total > ClipboardStore::pendingLimit) {
            qCWarning(Log::clipboard(),
                      "A copy was not kept: the history cannot be saved and enough waits in memory");
            m_store.notify();
            return;
        }
    }
    add(capture);
}

// The queue is emptied before the first clip is added. The captures go straight to add(), not
// through receive(), so the history must be loaded by now.
void ClipboardIntake::takeInWaiting() {
    for (const ClipCapture& capture : std::exchange(m_capturedBeforeLoad, {}))
        add(capture);
}

// The name the capture carries wins, even over the application index. The index is asked only with
// a valid ID, and an entry with an empty name counts as no name.
std::optional<QString> ClipboardIntake::sourceName(const ClipCapture& capture) const {
    if (capture.sourceName)
        return capture.sourceName;
    if (!capture.sourceBundleID || !m_apps || !ApplicationIndex::isValidID(*capture.sourceBundleID))
        return std::nullopt;
    if (const auto entry = m_apps->entry(*capture.sourceBundleID); entry && !entry->name.isEmpty())
        return entry->name;
    return std::nullopt;
}

void ClipboardIntake::add(const ClipCapture& capture) {
    // File names by role, built from clip id, role and extension: id "a1", role "image" and
    // extension "png" give "a1-image.png".
    const auto names = [&](const QString& id) {
        QMap<QString, QString> named;
        for (auto it = capture.attachments.cbegin(); it != capture.attachments.cend(); ++it)
            named.insert(it.key(), id + u'-' + it.key() + u'.' + it->ext);
        return named;
    };
    const auto bytes = [&] {
        QMap<QString, QByteArray> byRole;
        for (auto it = capture.attachments.cbegin(); it != capture.attachments.cend(); ++it)
            byRole.insert(it.key(), it->data);
        return byRole;
    };
    const auto makeClip = [&](const QString& id, const std::optional<QString>& name) {
        Clip clip;
        clip.id = id;
        clip.kind = capture.kind;
        clip.created = capture.date;
        clip.used = capture.date;
        clip.text = capture.text;
        clip.sourceBundleID = capture.sourceBundleID;
        clip.sourceName = name;
        clip.isConcealed = capture.isConcealed;
        clip.contentHash = capture.hash;
        clip.attachments = names(id);
        clip.byteCount = capture.byteCount;
        clip.imageSize = capture.imageSize;
        clip.color = capture.color;
        return clip;
    };

    ClipHistory& history = m_store.history();
    // The content hash, looked up as of the capture's date, decides between a new clip and a merge
    // into an existing one.
    const auto index = history.clipIndex(capture.hash, capture.date);
    if (!index) {
        const QString id = Clip::newID();
        Clip clip = makeClip(id, sourceName(capture));
        QList<Clip> dropped = history.add(clip);
        // Adding can push clips out of the history, the new one included. In that case it is taken
        // off the list before the discard, since none of its attachments have been given to the
        // store yet.
        const bool droppedItself = std::ranges::any_of(dropped, [&](const Clip& c) { return c.id == id; });
        if (droppedItself) {
            dropped.removeIf([&](const Clip& c) { return c.id == id; });
            m_store.discard(dropped);
            m_store.notify();
            return;
        }
        // A concealed clip's bytes take the in-memory route and its timer starts. Other clips hand
        // over each attachment under the file name recorded in the clip.
        if (capture.isConcealed) {
            m_store.keepInMemory(clip, bytes());
            forgetConcealed(id);
        } else {
            for (auto it = capture.attachments.cbegin(); it != capture.attachments.cend(); ++it)
                m_store.keepUnwritten(clip.attachments.value(it.key()), it->data);
        }
        m_store.discard(dropped);
        m_store.scheduleSave();
        m_store.notify();
        return;
    }

    // Taken by value, because the add below changes the list this clip sits in and the old state
    // is still needed after it.
    const Clip existing = history.clips().at(*index);
    Clip copy = makeClip(Clip::newID(), capture.sourceName);
    // The copy has an id of its own, but its attachments are named after the existing clip, so the
    // names stay right for the clip that remains.
    copy.attachments = names(existing.id);
    m_store.discard(history.add(copy));
    // A kept clip stays as it was, files and all; only a clip that turned concealed lets them go.
    const std::optional<Clip> merged = history.clip(existing.id);
    // Looked up again after the add, as the clip may be gone or may not have become concealed.
    if (capture.isConcealed && merged && merged->isConcealed) {
        m_store.keepInMemory(existing, bytes());
        m_pictures.forget(existing.id);
        forgetConcealed(existing.id);
    }
    m_store.scheduleSave();
    m_store.notify();
}

// Each call starts a timer of its own and leaves earlier ones running. A secret copied at 0 s and
// again at 60 s is therefore due at 90 s, counted from the first copy.
void ClipboardIntake::forgetConcealed(const QString& id) {
    const quint64 key = m_nextConcealTimer++;
    m_concealTimers[key] = m_clock.schedule(concealedLifetime, false, 5, [this, key, id] {
        // Copied before the erase, since dropping the handle may destroy the closure that holds
        // the id.
        const QString clipID = id;
        m_concealTimers.erase(key);
        // The clip is judged as it is when the time is up: one that has gone, is no longer
        // concealed or has been kept in the meantime is left alone.
        const std::optional<Clip> clip = m_store.history().clip(clipID);
        if (clip && clip->isConcealed && !clip->isKept())
            m_store.remove(clipID);
    });
}

} // namespace brindlet
