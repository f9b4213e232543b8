#include "app/Clipboard/ClipboardService.h"

#include "app/Environment/AppShell.h"
#include "app/Environment/ServiceTrace.h"
#include "core/Await.h"
#include "core/Clipboard/ColorText.h"
#include "core/Clipboard/PasteboardRules.h"
#include "core/FreedMemory.h"
#include "core/Log.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/KeyCombo.h"
#include "core/Text/Shortcuts.h"
#include "core/Timers/Clock.h"
#include "platform/Apps/ApplicationIndex.h"
#include "platform/Apps/FrontApplication.h"
#include "platform/Language/AppLanguage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QUrl>
#include <QUuid>
#include <QtConcurrent>
#include <algorithm>
#include <cstring>
#include <functional>

namespace brindlet {

namespace {

const QString plainType = QStringLiteral("text/plain");
const QString htmlType = QStringLiteral("text/html");
const QString pngType = QStringLiteral("image/png");
const QString colorType = QStringLiteral("application/x-color");
const QString uriListType = QStringLiteral("text/uri-list");
const QString gnomeFilesType = QStringLiteral("x-special/gnome-copied-files");
const QString concealedType = QStringLiteral("org.nspasteboard.ConcealedType");
const QString imageRole = QStringLiteral("image");
const QString htmlRole = QStringLiteral("html");

QString newClipID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Four 16-bit components, as Qt's own "application/x-color".
std::optional<QByteArray> colorBytes(const std::optional<QList<double>>& color) {
    if (!color || color->size() != 4)
        return std::nullopt;
    quint16 rgba[4];
    for (int i = 0; i < 4; ++i)
        rgba[i] = quint16(std::lround(std::clamp(color->at(i), 0.0, 1.0) * 65535));
    QByteArray bytes(sizeof rgba, Qt::Uninitialized);
    std::memcpy(bytes.data(), rgba, sizeof rgba);
    return bytes;
}

struct PutBackItem {
    Clip clip;
    std::optional<QString> colorText;
    bool plain = false;
    QMap<QString, QByteArray> data;
    bool concealed = false;
};

Pasteboard::Contents contentsOf(const PutBackItem& item) {
    const Clip& clip = item.clip;
    Pasteboard::Contents contents;
    const auto text = [&](const QString& value) { contents.append({plainType, value.toUtf8()}); };
    if (item.colorText) {
        if (clip.kind == ClipKind::color)
            if (const auto bytes = colorBytes(clip.color))
                contents.append({colorType, *bytes});
        text(*item.colorText);
    } else {
        switch (clip.kind) {
        case ClipKind::text:
            text(clip.text);
            break;
        case ClipKind::richText:
            if (!item.plain && item.data.contains(htmlRole))
                contents.append({htmlType, item.data.value(htmlRole)});
            text(clip.text);
            break;
        case ClipKind::link:
            if (!item.plain) {
                const QUrl url(clip.text, QUrl::StrictMode);
                if (url.isValid() && !url.scheme().isEmpty())
                    contents.append({uriListType, url.toEncoded() + "\r\n"});
            }
            text(clip.text);
            break;
        case ClipKind::image:
            if (clip.attachments.contains(imageRole) && item.data.contains(imageRole))
                contents.append({pngType, item.data.value(imageRole)});
            break;
        case ClipKind::color:
            if (const auto bytes = colorBytes(clip.color))
                contents.append({colorType, *bytes});
            text(clip.text);
            break;
        case ClipKind::files: {
            QByteArray uris;
            QByteArray gnome = "copy";
            for (const QUrl& url : clip.fileURLs()) {
                uris += url.toEncoded() + "\r\n";
                gnome += '\n' + url.toEncoded();
            }
            contents.append({uriListType, uris});
            contents.append({gnomeFilesType, gnome});
            break;
        }
        }
    }
    if (item.concealed) {
        contents.append({concealedType, QByteArray("")});
        contents.append(
            {PasteboardRules::passwordManagerHintType, PasteboardRules::passwordManagerHintSecret});
    }
    return contents;
}

} // namespace

ClipboardService::ClipboardService(const Services& services, std::unique_ptr<ClipStore> store,
                                   RetryDelays delays)
    : m_trace(services.trace), m_settings(services.settings), m_clock(services.clock),
      m_front(services.front), m_shell(services.shell), m_apps(services.apps),
      m_firstStartSample(services.firstStartSample), m_language(services.language), m_store(std::move(store)),
      m_monitor(services.pasteboard, services.clock, services.apps), m_delays(delays),
      m_retryDelay(delays.first), m_images(fullCacheCost), m_rowImages(rowCacheCost) {
    m_trace.note(QStringLiteral("clipboard.make"));
}

ClipboardService::~ClipboardService() {
    m_monitor.stop();
}

void ClipboardService::start() {
    m_trace.note(QStringLiteral("clipboard.start"));
    applyLimits();
    m_observations.push_back(m_settings.observe(
        QList<AnySettingKey>{Setting::clipboardSensitiveApps().erased(),
                             Setting::clipboardMaxTextKB().erased(), Setting::clipboardMaxImageMB().erased()},
        [this](const QString&) { applyLimits(); }));
    m_observations.push_back(m_settings.observe(
        QList<AnySettingKey>{Setting::clipboardHistoryLength().erased()}, [this](const QString&) {
            const qint64 limit = m_settings.value(Setting::clipboardHistoryLength());
            m_history.setLimit(limit);
            discard(m_history.trim());
            if (limit == 0)
                emit historyEmptied();
            scheduleSave();
            notify();
        }));
    m_observations.push_back(m_settings.observe(
        QList<AnySettingKey>{Setting::clipboardKeepRepeats().erased()}, [this](const QString&) {
            const bool keepsRepeats = m_settings.value(Setting::clipboardKeepRepeats());
            m_history.setKeepsRepeats(keepsRepeats);
            if (!keepsRepeats)
                discard(m_history.mergeRepeats());
            scheduleSave();
            notify();
        }));
    connect(&m_monitor, &ClipboardMonitor::outcome, this, &ClipboardService::receive);
    if (m_front) {
        const FrontApplication::App app = m_front->current();
        m_monitor.setFrontmost(app.id, app.name);
        connect(m_front, &FrontApplication::changed, this,
                [this](const FrontApplication::App& front) { m_monitor.setFrontmost(front.id, front.name); });
    }
    if (!m_monitor.canWatch())
        qCInfo(Log::clipboard(),
               "Clipboard capture is off: this desktop gives no access to other applications' copies");

    const qint64 limit = m_settings.value(Setting::clipboardHistoryLength());
    const bool keepsRepeats = m_settings.value(Setting::clipboardKeepRepeats());
    const QDateTime cutOff = now();
    await<ClipHistory>(m_store->load(limit, keepsRepeats), this,
                       [this, cutOff, limit, keepsRepeats](std::optional<ClipHistory> loaded) {
                           // Clips taken in before the load make way for the stored history.
                           const QList<Clip> before = m_history.clips();
                           m_history = loaded ? std::move(*loaded) : ClipHistory({}, limit, keepsRepeats);
                           QList<Clip> replaced;
                           for (const Clip& clip : before)
                               if (!m_history.clip(clip.id))
                                   replaced.append(clip);
                           discard(replaced);
                           m_loaded = true;
                           m_keptInMemoryOnly = !m_store->isWritable();
                           addSampleFavoriteIfNeeded();
                           translateSampleFavoriteIfNeeded();
                           // Copies made while the history loaded join it, in the order they came.
                           for (const ClipCapture& capture : std::exchange(m_capturedBeforeLoad, {}))
                               add(capture);
                           removeOrphans(cutOff);
                           notify();
                           giveBackFreedMemory();
                       });
    // Watching from the start: a copy made while a long history loads is not missed.
    m_monitor.start();
    await<std::optional<ClipStore::SetAside>>(
        m_store->takeSetAside(), this, [this](std::optional<std::optional<ClipStore::SetAside>> setAside) {
            if (!setAside || !*setAside)
                return;
            m_setAside = *setAside;
            notify();
        });
}

void ClipboardService::forgetSetAside() {
    if (m_setAside) {
        m_setAside.reset();
        notify();
    }
}

bool ClipboardService::isKeeping() const {
    return m_loaded && m_monitor.canWatch() && !m_paused && m_history.limit() > 0;
}

void ClipboardService::applyLimits() {
    ClipboardMonitor::Limits limits;
    limits.maxTextBytes = m_settings.value(Setting::clipboardMaxTextKB()) * 1024;
    limits.maxImageBytes = m_settings.value(Setting::clipboardMaxImageMB()) * 1024 * 1024;
    limits.sensitiveApps = m_settings.value(Setting::clipboardSensitiveApps());
    m_monitor.setLimits(limits);
}

void ClipboardService::receive(const ClipboardMonitor::Outcome& outcome) {
    if (!outcome.capture) {
        notify();
        return;
    }
    const ClipCapture& capture = *outcome.capture;
    if (!m_loaded) {
        m_capturedBeforeLoad.append(capture);
        return;
    }
    if ((m_saveProblem || m_keptInMemoryOnly) && !capture.isConcealed && !capture.attachments.isEmpty()) {
        qint64 total = pendingBytes();
        for (const ClipCapture::Attachment& attachment : capture.attachments)
            total += attachment.data.size();
        if (total > pendingLimit) {
            qCWarning(Log::clipboard(),
                      "A copy was not kept: the history cannot be saved and enough waits in memory");
            notify();
            return;
        }
    }
    add(capture);
}

std::optional<QString> ClipboardService::sourceName(const ClipCapture& capture) const {
    if (capture.sourceName)
        return capture.sourceName;
    if (!capture.sourceBundleID || !m_apps || !ApplicationIndex::isValidID(*capture.sourceBundleID))
        return std::nullopt;
    if (const auto entry = m_apps->entry(*capture.sourceBundleID); entry && !entry->name.isEmpty())
        return entry->name;
    return std::nullopt;
}

void ClipboardService::add(const ClipCapture& capture) {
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

    const auto index = m_history.clipIndex(capture.hash, capture.date);
    if (!index) {
        const QString id = newClipID();
        Clip clip = makeClip(id, sourceName(capture));
        QList<Clip> dropped = m_history.add(clip);
        const bool droppedItself = std::ranges::any_of(dropped, [&](const Clip& c) { return c.id == id; });
        if (droppedItself) {
            dropped.removeIf([&](const Clip& c) { return c.id == id; });
            discard(dropped);
            notify();
            return;
        }
        if (capture.isConcealed) {
            m_memoryAttachments.insert(id, bytes());
            forgetConcealed(id);
        } else {
            for (auto it = capture.attachments.cbegin(); it != capture.attachments.cend(); ++it)
                m_pendingAttachments.insert(clip.attachments.value(it.key()), it->data);
        }
        discard(dropped);
        scheduleSave();
        notify();
        return;
    }

    const Clip existing = m_history.clips().at(*index);
    Clip copy = makeClip(newClipID(), capture.sourceName);
    copy.attachments = names(existing.id);
    discard(m_history.add(copy));
    // A kept clip stays as it was, files and all; only a clip that turned concealed lets them go.
    const std::optional<Clip> merged = m_history.clip(existing.id);
    if (capture.isConcealed && merged && merged->isConcealed) {
        m_memoryAttachments.insert(existing.id, bytes());
        if (!existing.isConcealed) {
            for (const QString& name : existing.attachments) {
                m_pendingAttachments.remove(name);
                m_pendingRemovals.insert(name);
            }
        }
        m_images.remove(existing.id);
        m_rowImages.remove(existing.id);
        forgetConcealed(existing.id);
    }
    scheduleSave();
    notify();
}

void ClipboardService::forgetConcealed(const QString& id) {
    const quint64 key = m_nextConcealTimer++;
    m_concealTimers[key] = m_clock.schedule(concealedLifetime, false, 5, [this, key, id] {
        const QString clipID = id;
        m_concealTimers.erase(key);
        const std::optional<Clip> clip = m_history.clip(clipID);
        if (clip && clip->isConcealed && !clip->isKept())
            remove(clipID);
    });
}

void ClipboardService::discard(const QList<Clip>& clips) {
    for (const Clip& clip : clips) {
        m_memoryAttachments.remove(clip.id);
        m_images.remove(clip.id);
        m_rowImages.remove(clip.id);
        if (clip.isConcealed)
            continue; // nothing of it is on disk or waiting to be written
        for (const QString& name : clip.attachments) {
            m_pendingAttachments.remove(name);
            m_pendingRemovals.insert(name);
        }
    }
}

void ClipboardService::notify() {
    emit changed();
}

void ClipboardService::setPaused(bool paused) {
    m_trace.note(paused ? QStringLiteral("clipboard.pause") : QStringLiteral("clipboard.resume"));
    m_paused = paused;
    m_monitor.setPaused(paused);
    notify();
    usage(paused ? QStringLiteral("clipboard.paused") : QStringLiteral("clipboard.resumed"));
}

void ClipboardService::clearHistory() {
    discard(m_history.clear());
    emit historyEmptied();
    scheduleSave();
    notify();
}

// Saving

qint64 ClipboardService::pendingBytes() const {
    qint64 total = 0;
    for (const QByteArray& bytes : m_pendingAttachments)
        total += bytes.size();
    return total;
}

void ClipboardService::scheduleSave() {
    if (m_saveScheduled || !m_loaded || m_retryWaiting)
        return;
    m_saveScheduled = true;
    m_saveTimer = m_clock.schedule(saveDelay, false, 0, [this] {
        m_saveScheduled = false;
        if (!m_retryWaiting)
            persist();
    });
}

QFuture<SaveResult> ClipboardService::persist() {
    auto promise = std::make_shared<QPromise<SaveResult>>();
    promise->start();
    const QFuture<SaveResult> previous = m_persistenceChain;
    m_persistenceChain = promise->future();
    if (previous.isValid() && !previous.isFinished())
        await<SaveResult>(previous, this, [this, promise](std::optional<SaveResult>) { runSave(promise); });
    else
        runSave(promise);
    return promise->future();
}

void ClipboardService::runSave(const std::shared_ptr<QPromise<SaveResult>>& promise) {
    const auto finish = [promise](const SaveResult& result) {
        promise->addResult(result);
        promise->finish();
    };
    if (!m_loaded) {
        finish({});
        return;
    }
    const QMap<QString, QByteArray> attachments = m_pendingAttachments;
    const QSet<QString> removing = m_pendingRemovals;
    using StoreResult = ClipStore::Result<ClipStore::SaveOutcome>;
    await<StoreResult>(
        m_store->save(m_history, attachments, removing), this,
        [this, attachments, removing, finish](std::optional<StoreResult> result) {
            if (!result || !*result) {
                const ClipStore::Failure failure =
                    result ? result->error() : ClipStore::Failure{ClipStore::Failure::Kind::Write, {}, {}};
                const QString description = failure.description();
                qCWarning(Log::clipboard(), "The clipboard history was not saved: %s",
                          qUtf8Printable(description));
                m_saveProblem = description;
                scheduleRetry();
                notify();
                finish(std::unexpected(
                    SaveError{QStringLiteral("ClipStore::Failure"), qint64(failure.kind), description, {}}));
                return;
            }
            if (**result == ClipStore::SaveOutcome::saved) {
                for (auto it = attachments.cbegin(); it != attachments.cend(); ++it) {
                    const auto pending = m_pendingAttachments.constFind(it.key());
                    if (pending != m_pendingAttachments.cend() && *pending == it.value())
                        m_pendingAttachments.erase(pending);
                }
                m_pendingRemovals.subtract(removing);
                m_keptInMemoryOnly = false;
            } else {
                m_keptInMemoryOnly = true;
            }
            m_saveProblem.reset();
            m_retry.stop();
            m_retryWaiting = false;
            m_retryDelay = m_delays.first;
            notify();
            finish({});
        });
}

void ClipboardService::scheduleRetry() {
    if (m_retryWaiting)
        return;
    const double wait = m_retryDelay;
    m_retryDelay = std::min(m_retryDelay * 2, m_delays.longest);
    m_retryWaiting = true;
    m_retry = m_clock.schedule(wait, false, 0, [this] {
        m_retryWaiting = false;
        persist();
    });
}

void ClipboardService::removeOrphans(const QDateTime& cutOff) {
    QSet<QString> keeping;
    for (const Clip& clip : m_history.clips())
        for (const QString& name : clip.attachments)
            keeping.insert(name);
    m_store->removeOrphans(keeping, cutOff);
}

// Putting back

QFuture<std::optional<QByteArray>> ClipboardService::data(const Clip& clip, const QString& role) {
    const auto memory = m_memoryAttachments.constFind(clip.id);
    if (memory != m_memoryAttachments.cend() && memory->contains(role))
        return readyFuture<std::optional<QByteArray>>(memory->value(role));
    if (clip.isConcealed || !clip.attachments.contains(role))
        return readyFuture<std::optional<QByteArray>>(std::nullopt);
    const QString name = clip.attachments.value(role);
    if (const auto pending = m_pendingAttachments.constFind(name); pending != m_pendingAttachments.cend())
        return readyFuture<std::optional<QByteArray>>(*pending);
    return m_store->read(name);
}

QFuture<bool> ClipboardService::putBack(const QString& id, bool plain,
                                        std::optional<ColorFormat> colorFormat) {
    const std::optional<Clip> clip = m_history.clip(id);
    if (!clip)
        return readyFuture(false);
    auto item = std::make_shared<PutBackItem>();
    item->clip = *clip;
    item->plain = plain;
    if (const auto swatch = clip->swatchColor())
        item->colorText =
            ColorText::text(*swatch, colorFormat.value_or(m_settings.value(Setting::clipboardColorFormat())));

    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    auto roles = std::make_shared<QStringList>(clip->attachments.keys());
    auto loadNext = std::make_shared<std::function<void()>>();
    const auto write = [this, item, promise] {
        if (item->clip.kind == ClipKind::image && !item->data.contains(imageRole)) {
            promise->addResult(false);
            promise->finish();
            return;
        }
        const std::optional<Clip> now = m_history.clip(item->clip.id);
        item->concealed = item->clip.isConcealed || (now && now->isConcealed);
        ClipboardMonitor* monitor = &m_monitor;
        await<qint64>(m_monitor.writing([item, monitor](Pasteboard& pasteboard) {
            const qint64 changeCount = pasteboard.write(contentsOf(*item));
            monitor->noteOwnWrite(changeCount);
            return changeCount;
        }),
                      this, [this, item, promise](std::optional<qint64>) {
                          m_history.use(item->clip.id, this->now());
                          scheduleSave();
                          notify();
                          usage(QStringLiteral("clipboard.putBack"),
                                {{QStringLiteral("kind"), rawValue(item->clip.kind)}});
                          promise->addResult(true);
                          promise->finish();
                      });
    };
    // Attachments load one after another; a clip that goes meanwhile is still written.
    *loadNext = [this, item, roles, loadNext, write] {
        if (roles->isEmpty()) {
            write();
            *loadNext = nullptr; // ends the cycle of the function holding itself
            return;
        }
        const QString role = roles->takeFirst();
        await<std::optional<QByteArray>>(
            data(item->clip, role), this,
            [item, role, loadNext](std::optional<std::optional<QByteArray>> bytes) {
                if (bytes && *bytes)
                    item->data.insert(role, **bytes);
                if (*loadNext)
                    (*loadNext)();
            });
    };
    (*loadNext)();
    return promise->future();
}

// Operations on single clips

void ClipboardService::setFavorite(const QString& id, bool favorite) {
    discard(m_history.setFavorite(id, favorite, now()));
    if (!favorite)
        if (const auto clip = m_history.clip(id); clip && clip->isConcealed)
            forgetConcealed(id);
    scheduleSave();
    notify();
}

std::optional<Clip> ClipboardService::takeOut(const QString& id) {
    std::optional<Clip> removed = m_history.remove(id);
    if (!removed)
        return std::nullopt;
    std::optional<Clip> result;
    if (removed->isConcealed)
        discard({*removed});
    else
        result = std::move(removed);
    scheduleSave();
    notify();
    return result;
}

void ClipboardService::restore(const Clip& clip) {
    discard(m_history.restore(clip));
    scheduleSave();
    notify();
}

void ClipboardService::remove(const QString& id) {
    if (const std::optional<Clip> removed = m_history.remove(id))
        discard({*removed});
    scheduleSave();
    notify();
}

QFuture<void> ClipboardService::edit(const QString& id, const QString& text) {
    const std::optional<Clip> clip = m_history.clip(id);
    if (!clip)
        return QtFuture::makeReadyFuture();
    Clip old;
    old.id = clip->id;
    old.kind = clip->kind;
    old.attachments = clip->attachments;
    old.isConcealed = clip->isConcealed;
    discard({old});
    // The edit may make other copies redundant; they go with their bytes.
    discard(m_history.edit(id, text, ClipboardReader::hash(QStringLiteral("text"), text.toUtf8())));
    return putBack(id, false, std::nullopt).then([](bool) {});
}

void ClipboardService::addFavorite(const QString& text, const std::optional<QString>& name,
                                   const QString& listID) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    const QString hash = ClipboardReader::hash(QStringLiteral("text"), text.toUtf8());
    const QDateTime at = now();
    // A concealed clip is never saved: keeping it would lose the favourite at quit.
    const auto existing = std::ranges::find_if(
        m_history.clips(), [&](const Clip& clip) { return clip.contentHash == hash && !clip.isConcealed; });
    if (existing != m_history.clips().cend()) {
        const QString id = existing->id;
        m_history.keep(id, listID, at);
        m_history.rename(id, name);
        scheduleSave();
        notify();
        return;
    }
    Clip clip;
    clip.id = newClipID();
    const bool isLink = ClipboardReader::isLink(trimmed);
    clip.kind = isLink ? ClipKind::link : ClipKind::text;
    clip.text = isLink ? trimmed : text;
    clip.created = at;
    clip.favorited = at;
    clip.isHandmade = true;
    clip.contentHash = hash;
    clip.byteCount = text.toUtf8().size();
    clip.used = m_history.clips().isEmpty() ? at : m_history.clips().constLast().used.addSecs(-1);
    discard(m_history.add(clip));
    m_history.keep(clip.id, listID, at);
    m_history.rename(clip.id, name);
    scheduleSave();
    notify();
}

namespace {

//: The name of the sample favorite made on first launch
const char* const sampleName = QT_TRANSLATE_NOOP("ClipboardService", "Your favorites");
//: The sample favorite made on first launch; the value is the history window’s shortcut, such as
//: Ctrl+Alt+V
const char* const sampleWithKey = QT_TRANSLATE_NOOP(
    "ClipboardService", "Star a clip to keep it here: favorites stay when the history is cleared. "
                        "Click one to copy it, or pick it with %1. Right-click to name or delete one.");
//: The sample favorite made on first launch, when the history window has no shortcut
const char* const sampleWithoutKey = QT_TRANSLATE_NOOP(
    "ClipboardService", "Star a clip to keep it here: favorites stay when the history is cleared. "
                        "Click one to copy it, or pick it in the history window. Right-click to name "
                        "or delete one.");

// The sample's text through a lookup of its source texts, with the shortcut as `symbol` writes it.
QString sampleText(const std::function<QString(const char*)>& translate,
                   const std::function<QString(const ShortcutKey&)>& symbol) {
    if (const auto key = Shortcuts::currentKey(u"global.historyWindow"))
        return translate(sampleWithKey).arg(symbol(*key));
    return translate(sampleWithoutKey);
}

// The shortcut as a language's Qt translation writes it ("Strg+Alt+V"); Qt's own words without one.
QString symbolIn(const ShortcutKey& key, const QTranslator* qt) {
    const auto combination = KeyCombo(key).keyCombination();
    if (!combination)
        return key.symbol();
    QStringList words = QKeySequence(*combination).toString(QKeySequence::PortableText).split(u'+');
    for (QString& word : words) {
        const QString translated = qt ? qt->translate("QShortcut", word.toUtf8().constData()) : QString();
        if (!translated.isEmpty())
            word = translated;
    }
    return words.join(u'+');
}

QString translated(const char* source) {
    return QCoreApplication::translate("ClipboardService", source);
}

} // namespace

QString ClipboardService::sampleFavoriteText() {
    return sampleText(translated, [](const ShortcutKey& key) { return key.symbol(); });
}

QList<ClipboardService::SampleVersion> ClipboardService::sampleFavoriteVersions(const AppLanguage& language) {
    QList<SampleVersion> versions;
    for (const QString& code : language.localizations()) {
        const std::unique_ptr<QTranslator> translator = language.translator(code);
        if (!translator)
            continue;
        const auto translate = [&translator](const char* source) {
            const QString text = translator->translate("ClipboardService", source);
            return text.isEmpty() ? QString::fromUtf8(source) : text;
        };
        QTranslator qt;
        const bool hasQt = qt.load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        const auto symbol = [&](const ShortcutKey& key) { return symbolIn(key, hasQt ? &qt : nullptr); };
        versions.append({translate(sampleName), sampleText(translate, symbol)});
        if (code.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0) {
            const auto british = [](QString text) {
                return text.replace(QLatin1String("favorites"), QLatin1String("favourites"));
            };
            versions.append({british(translate(sampleName)), british(sampleText(translate, symbol))});
        }
    }
    return versions;
}

void ClipboardService::addSampleFavoriteIfNeeded() {
    if (!m_firstStartSample || m_settings.value(Setting::clipboardSampleCreated()))
        return;
    m_settings.set(Setting::clipboardSampleCreated(), true);
    if (m_language)
        m_settings.set(Setting::clipboardSampleLanguage(), m_language->current());
    addFavorite(sampleFavoriteText(), translated(sampleName), ClipList::favoritesID);
}

// Rewrites the sample in the language now in effect, unless the user made it their own.
void ClipboardService::translateSampleFavoriteIfNeeded() {
    if (!m_language || !m_settings.value(Setting::clipboardSampleCreated()))
        return;
    const QString current = m_language->current();
    if (m_settings.value(Setting::clipboardSampleLanguage()) == current)
        return;
    m_settings.set(Setting::clipboardSampleLanguage(), current);
    const SampleVersion now{translated(sampleName), sampleFavoriteText()};
    QList<SampleVersion> old = sampleFavoriteVersions(*m_language);
    old.removeAll(now);
    for (const Clip& clip : m_history.clips()) {
        if (!clip.isHandmade || !clip.name)
            continue;
        const SampleVersion held{*clip.name, clip.text};
        if (!old.contains(held))
            continue;
        const QString id = clip.id;
        discard(
            m_history.edit(id, now.text, ClipboardReader::hash(QStringLiteral("text"), now.text.toUtf8())));
        m_history.rename(id, now.name);
        scheduleSave();
        return;
    }
}

// Pictures

std::optional<QImage> ClipboardService::cachedImage(const Clip& clip, PictureSize size) const {
    if (clip.isConcealed)
        return std::nullopt;
    if (const auto current = m_history.clip(clip.id); current && current->isConcealed)
        return std::nullopt;
    const QCache<QString, QImage>& images = size == PictureSize::full ? m_images : m_rowImages;
    if (const QImage* image = images.object(clip.id))
        return *image;
    return std::nullopt;
}

QFuture<std::optional<QImage>> ClipboardService::image(const Clip& clip, PictureSize size) {
    if (clip.isConcealed)
        return readyFuture<std::optional<QImage>>(std::nullopt);
    if (const auto current = m_history.clip(clip.id); current && current->isConcealed)
        return readyFuture<std::optional<QImage>>(std::nullopt);
    if (const QImage* cached = cache(size).object(clip.id))
        return readyFuture<std::optional<QImage>>(*cached);
    auto promise = std::make_shared<QPromise<std::optional<QImage>>>();
    promise->start();
    const QString id = clip.id;
    const int maxPixels = size == PictureSize::full ? 1600 : 96;
    const auto answer = [promise](std::optional<QImage> image) {
        promise->addResult(std::move(image));
        promise->finish();
    };
    await<std::optional<QByteArray>>(
        data(clip, imageRole), this,
        [this, id, size, maxPixels, answer](std::optional<std::optional<QByteArray>> bytes) {
            if (!bytes || !*bytes) {
                answer(std::nullopt);
                return;
            }
            await<std::optional<QImage>>(
                QtConcurrent::run([bytes = **bytes, maxPixels] { return preview(bytes, maxPixels); }), this,
                [this, id, size, answer](std::optional<std::optional<QImage>> decoded) {
                    const auto current = m_history.clip(id);
                    if (!decoded || !*decoded || (current && current->isConcealed)) {
                        answer(std::nullopt);
                        return;
                    }
                    const QImage& image = **decoded;
                    cache(size).insert(id, new QImage(image),
                                       qsizetype(image.bytesPerLine()) * image.height());
                    answer(image);
                });
        });
    return promise->future();
}

std::optional<QImage> ClipboardService::preview(const QByteArray& bytes, int maxPixels) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The bound is square, so turning the picture upright does not change which side is longest.
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    if (size.width() > maxPixels || size.height() > maxPixels)
        reader.setScaledSize(size.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio).expandedTo({1, 1}));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

void ClipboardService::emptyCaches() {
    m_images.clear();
    m_rowImages.clear();
}

void ClipboardService::forgetDeleted() {
    m_trace.note(QStringLiteral("clipboard.forgetDeleted"));
}

void ClipboardService::usage(const QString& event, const QMap<QString, QString>& fields) {
    if (m_shell)
        m_shell->usage(event, fields);
}

QDateTime ClipboardService::now() const {
    return m_clock.wallTime();
}

} // namespace brindlet
