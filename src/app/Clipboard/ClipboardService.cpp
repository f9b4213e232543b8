/*
 * Runs the clipboard history for the rest of the application: it starts the watching and the
 * loading, follows the settings for length and repeats, puts clips back on the clipboard and edits
 * single clips. Changes are made on the store's history; clips that a change pushes out go to
 * discard(), then a save is scheduled and listeners are notified. Putting back first gathers the
 * attachments one by one and then writes through the monitor. The sample favourite is added or
 * translated once the store has loaded, ahead of the copies that waited.
 */
#include "app/Clipboard/ClipboardService.h"

#include "app/Environment/AppShell.h"
#include "app/Environment/ServiceTrace.h"
#include "core/Await.h"
#include "core/Clipboard/ColorText.h"
#include "core/Clipboard/PasteboardRules.h"
#include "core/Settings/Setting.h"
#include "core/Settings/SettingsStore.h"
#include "core/Text/KeyCombo.h"
#include "core/Text/Shortcuts.h"
#include "core/Timers/Clock.h"
#include "platform/Language/AppLanguage.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QUrl>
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

// Four 16-bit components, as Qt's own "application/x-color".
std::optional<QByteArray> colorBytes(const std::optional<QList<double>>& color) {
    // The reader's counterpart: it accepts only four components and gives eight bytes, so 0.5
    // becomes 32768. Clamping comes before the cast because a value above 1 would not fit in 16
    // bits.
    if (!color || color->size() != 4)
        return std::nullopt;
    quint16 rgba[4];
    for (int i = 0; i < 4; ++i)
        rgba[i] = quint16(std::lround(std::clamp(color->at(i), 0.0, 1.0) * 65535));
    QByteArray bytes(sizeof rgba, Qt::Uninitialized);
    std::memcpy(bytes.data(), rgba, sizeof rgba);
    return bytes;
}

// What one put-back gathers before it writes. It holds its own copy of the clip, so the write
// still works if the clip leaves the history while the attachments load.
struct PutBackItem {
    Clip clip;
    // Set when the clip has a swatch colour; it then takes the place of the clip's own text.
    std::optional<QString> colorText;
    bool plain = false;
    // The attachment bytes by role; a role that could not be loaded is missing here.
    QMap<QString, QByteArray> data;
    // Decided only just before the write, when the clip's state in the history is looked up again.
    bool concealed = false;
};

// Lays out the formats to offer, with the richer form ahead of plain text where there are both.
// Images and files are offered without any text.
Pasteboard::Contents contentsOf(const PutBackItem& item) {
    const Clip& clip = item.clip;
    Pasteboard::Contents contents;
    const auto text = [&](const QString& value) { contents.append({plainType, value.toUtf8()}); };
    if (item.colorText) {
        // Text that merely names a colour is offered as text alone; a real colour clip also gets
        // the binary form that the reader understands.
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
            // Falls back to the words alone when plain text was asked for or the HTML could not be
            // loaded.
            if (!item.plain && item.data.contains(htmlRole))
                contents.append({htmlType, item.data.value(htmlRole)});
            text(clip.text);
            break;
        case ClipKind::link:
            if (!item.plain) {
                const QUrl url(clip.text, QUrl::StrictMode);
                // A link that strict parsing refuses is still offered, but only as text.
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
            // GNOME's form starts with the operation and has a line feed before each URI, with
            // none at the end, while the URI list ends its lines with CRLF. Two files give three
            // lines here; the reader drops the first of them when it reads the format.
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
    // Two marks for the same fact, since clipboard tools differ in which one they heed when they
    // leave secrets out of their histories.
    if (item.concealed) {
        contents.append({concealedType, QByteArray("")});
        contents.append(
            {PasteboardRules::passwordManagerHintType, PasteboardRules::passwordManagerHintSecret});
    }
    return contents;
}

} // namespace

// The pictures take the store, and the intake takes both, so the members must be constructed in
// that order.
ClipboardService::ClipboardService(const Services& services, std::unique_ptr<ClipStore> store,
                                   RetryDelays delays)
    : m_trace(services.trace), m_settings(services.settings), m_clock(services.clock),
      m_shell(services.shell), m_firstStartSample(services.firstStartSample), m_language(services.language),
      m_store(services.clock, std::move(store), delays), m_pictures(m_store),
      m_intake({services.settings, services.clock, services.pasteboard, services.front, services.apps},
               m_store, m_pictures) {
    m_trace.note(QStringLiteral("clipboard.make"));
    connect(&m_store, &ClipboardStore::changed, this, &ClipboardService::changed);
    // Connected before start() begins the load, so the signal finds its listener.
    connect(&m_store, &ClipboardStore::loaded, this, &ClipboardService::loaded);
}

ClipboardService::~ClipboardService() = default;

void ClipboardService::start() {
    m_trace.note(QStringLiteral("clipboard.start"));
    m_intake.start();
    m_observations.push_back(m_settings.observe(
        QList<AnySettingKey>{Setting::clipboardHistoryLength().erased()}, [this](const QString&) {
            // A lower limit takes effect at once: going from 200 to 50 trims the history now, and
            // not at the next copy. A limit of 0 also tells listeners that the history was
            // emptied.
            const qint64 limit = m_settings.value(Setting::clipboardHistoryLength());
            history().setLimit(limit);
            discard(history().trim());
            if (limit == 0)
                emit historyEmptied();
            scheduleSave();
            notify();
        }));
    m_observations.push_back(m_settings.observe(
        QList<AnySettingKey>{Setting::clipboardKeepRepeats().erased()}, [this](const QString&) {
            const bool keepsRepeats = m_settings.value(Setting::clipboardKeepRepeats());
            history().setKeepsRepeats(keepsRepeats);
            // Switching repeats off merges those already held. Switching them on brings back none
            // that were merged before.
            if (!keepsRepeats)
                discard(history().mergeRepeats());
            scheduleSave();
            notify();
        }));
    // The values now in effect go in with the load; the observers above carry later changes.
    m_store.load(m_settings.value(Setting::clipboardHistoryLength()),
                 m_settings.value(Setting::clipboardKeepRepeats()));
    // Watching from the start: a copy made while a long history loads is not missed.
    m_intake.watch();
    m_store.takeSetAside();
}

// Before anyone hears of the loaded history.
void ClipboardService::loaded() {
    addSampleFavoriteIfNeeded();
    // After the sample has just been added this returns at once, because its language was recorded
    // as the current one.
    translateSampleFavoriteIfNeeded();
    // Copies made while the history loaded join it, in the order they came.
    m_intake.takeInWaiting();
}

bool ClipboardService::isKeeping() const {
    // A limit of 0 counts as not keeping, even while the clipboard is watched.
    return isLoaded() && canWatch() && !m_paused && history().limit() > 0;
}

void ClipboardService::setPaused(bool paused) {
    m_trace.note(paused ? QStringLiteral("clipboard.pause") : QStringLiteral("clipboard.resume"));
    // isKeeping() answers from this flag while the monitor acts on its own, so the two must change
    // together.
    m_paused = paused;
    monitor().setPaused(paused);
    notify();
    usage(paused ? QStringLiteral("clipboard.paused") : QStringLiteral("clipboard.resumed"));
}

void ClipboardService::clearHistory() {
    discard(history().clear());
    // Sent even if there was nothing to clear.
    emit historyEmptied();
    scheduleSave();
    notify();
}

// Putting back

QFuture<bool> ClipboardService::putBack(const QString& id, bool plain,
                                        std::optional<ColorFormat> colorFormat) {
    // Answers false without touching the clipboard when the clip is unknown, or when it is an
    // image whose bytes cannot be loaded.
    const std::optional<Clip> clip = history().clip(id);
    if (!clip)
        return readyFuture(false);
    auto item = std::make_shared<PutBackItem>();
    item->clip = *clip;
    item->plain = plain;
    // A format given by the caller goes before the setting, for this put-back only. Without a
    // swatch colour it has no effect.
    if (const auto swatch = clip->swatchColor())
        item->colorText =
            ColorText::text(*swatch, colorFormat.value_or(m_settings.value(Setting::clipboardColorFormat())));

    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    // The roles still to load, shared by the steps of the chain, which take them from the front.
    auto roles = std::make_shared<QStringList>(clip->attachments.keys());
    auto loadNext = std::make_shared<std::function<void()>>();
    const auto write = [this, item, promise] {
        // An image has no other form to offer, so a write without its bytes would replace what the
        // clipboard holds with no picture at all. Missing HTML does not stop a put-back, as the
        // words remain.
        if (item->clip.kind == ClipKind::image && !item->data.contains(imageRole)) {
            promise->addResult(false);
            promise->finish();
            return;
        }
        // The clip may have turned concealed while its attachments loaded, so either its copy or
        // its present state is enough to mark the contents.
        const std::optional<Clip> now = history().clip(item->clip.id);
        item->concealed = item->clip.isConcealed || (now && now->isConcealed);
        ClipboardMonitor* monitor = &this->monitor();
        await<qint64>(monitor->writing([item, monitor](Pasteboard& pasteboard) {
            const qint64 changeCount = pasteboard.write(contentsOf(*item));
            // Noted in the same job as the write, so that the monitor can tell this change from a
            // copy made elsewhere.
            monitor->noteOwnWrite(changeCount);
            return changeCount;
        }),
                      this, [this, item, promise](std::optional<qint64>) {
                          // Only now is the clip marked as used, with the time at which the write
                          // ended and not that of the request.
                          history().use(item->clip.id, this->now());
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
        // A rich clip with one attachment passes here twice: first to fetch the HTML, then with no
        // roles left to write.
        if (roles->isEmpty()) {
            write();
            *loadNext = nullptr; // ends the cycle of the function holding itself
            return;
        }
        const QString role = roles->takeFirst();
        await<std::optional<QByteArray>>(
            data(item->clip, role), this,
            [item, role, loadNext](std::optional<std::optional<QByteArray>> bytes) {
                // A role without bytes is passed over and the chain goes on; the write step
                // decides whether the clip can do without it.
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
    discard(history().setFavorite(id, favorite, now()));
    // Looked up after the change, so that a clip which the change itself put out of the history is
    // not handed on.
    if (!favorite)
        if (const auto clip = history().clip(id); clip && clip->isConcealed)
            m_intake.forgetConcealed(id);
    scheduleSave();
    notify();
}

// Hands the removed clip to the caller with its bytes not yet discarded, so that restore() can
// bring it back. A concealed clip is discarded at once and not returned, which makes its removal
// final; the empty result is then the same as for an unknown id.
std::optional<Clip> ClipboardService::takeOut(const QString& id) {
    std::optional<Clip> removed = history().remove(id);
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
    // Bringing one clip back can push others out, and these are discarded like any others.
    discard(history().restore(clip));
    scheduleSave();
    notify();
}

QFuture<void> ClipboardService::edit(const QString& id, const QString& text) {
    const std::optional<Clip> clip = history().clip(id);
    if (!clip)
        return QtFuture::makeReadyFuture();
    // Carries what discard() needs to let go of the old attachments, while the clip itself stays
    // in the history under the same id. It is filled before the edit, when the attachments are
    // still those of the old text.
    Clip old;
    old.id = clip->id;
    old.kind = clip->kind;
    old.attachments = clip->attachments;
    old.isConcealed = clip->isConcealed;
    discard({old});
    // The edit may make other copies redundant; they go with their bytes.
    discard(history().edit(id, text, ClipboardReader::hash(QStringLiteral("text"), text.toUtf8())));
    // An edited clip also goes onto the clipboard. The put-back schedules the save and notifies
    // once it has written, which covers the edit as well.
    return putBack(id, false, std::nullopt).then([](bool) {});
}

// Turns a matching clip into a favourite if there is one, and otherwise makes a new clip by hand.
// Text of nothing but white space is ignored.
void ClipboardService::addFavorite(const QString& text, const std::optional<QString>& name,
                                   const QString& listID) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // Hashed untrimmed and with the reader's word for text, so that it matches a copy of the same
    // text, rich text and links included.
    const QString hash = ClipboardReader::hash(QStringLiteral("text"), text.toUtf8());
    const QDateTime at = now();
    // A concealed clip is never saved: keeping it would lose the favourite at quit.
    const auto existing = std::ranges::find_if(
        history().clips(), [&](const Clip& clip) { return clip.contentHash == hash && !clip.isConcealed; });
    if (existing != history().clips().cend()) {
        // Copied out first, because keep() and rename() change the history that the iterator
        // points into.
        const QString id = existing->id;
        history().keep(id, listID, at);
        history().rename(id, name);
        scheduleSave();
        notify();
        return;
    }
    Clip clip;
    clip.id = Clip::newID();
    const bool isLink = ClipboardReader::isLink(trimmed);
    clip.kind = isLink ? ClipKind::link : ClipKind::text;
    // As in the reader, a link loses the white space around it while other text keeps it.
    clip.text = isLink ? trimmed : text;
    clip.created = at;
    clip.favorited = at;
    clip.isHandmade = true;
    clip.contentHash = hash;
    clip.byteCount = text.toUtf8().size();
    // One second before the last clip in the list, so the new favourite does not count as more
    // recent than that one: 12:00:00 there gives 11:59:59 here. In an empty history it is the
    // present time.
    clip.used = history().clips().isEmpty() ? at : history().clips().constLast().used.addSecs(-1);
    // The clip must be in the history before keep() and rename() can find it by its id.
    discard(history().add(clip));
    history().keep(clip.id, listID, at);
    history().rename(clip.id, name);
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
    // The text on show and the versions used for comparison are both put together here, so an
    // untouched sample can match one of them exactly.
    if (const auto key = Shortcuts::currentKey(u"global.historyWindow"))
        return translate(sampleWithKey).arg(symbol(*key));
    return translate(sampleWithoutKey);
}

// The shortcut as a language's Qt translation writes it ("Strg+Alt+V"); Qt's own words without one.
QString symbolIn(const ShortcutKey& key, const QTranslator* qt) {
    const auto combination = KeyCombo(key).keyCombination();
    // A key that has no Qt combination is written with its own symbol, whatever the language.
    if (!combination)
        return key.symbol();
    // The portable form has fixed English words, which are translated one at a time: with Qt's
    // German translation "Ctrl" becomes "Strg", while a word without a translation, such as "V",
    // stays.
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
    // Collects name and text as each language with a translator would give them, so that a sample
    // made in another language can be recognised.
    QList<SampleVersion> versions;
    for (const QString& code : language.localizations()) {
        const std::unique_ptr<QTranslator> translator = language.translator(code);
        if (!translator)
            continue;
        const auto translate = [&translator](const char* source) {
            const QString text = translator->translate("ClipboardService", source);
            // An untranslated text falls back to its English source, as Qt's own lookup does, so
            // the version equals what was shown.
            return text.isEmpty() ? QString::fromUtf8(source) : text;
        };
        // The names of the keys come from Qt's own translation and not from the application's.
        // Where it cannot be loaded, the English words are used.
        QTranslator qt;
        const bool hasQt = qt.load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        const auto symbol = [&](const ShortcutKey& key) { return symbolIn(key, hasQt ? &qt : nullptr); };
        versions.append({translate(sampleName), sampleText(translate, symbol)});
        if (code.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0) {
            // English counts twice, so that a sample spelled with "favourites" is matched too.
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
    // Recorded before the sample is added and not tied to its presence: a user who deletes it does
    // not get it again at the next start.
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
    // Recorded even if no sample is found below, so a deleted or altered one is not searched for
    // again until the language changes.
    m_settings.set(Setting::clipboardSampleLanguage(), current);
    const SampleVersion now{translated(sampleName), sampleFavoriteText()};
    QList<SampleVersion> old = sampleFavoriteVersions(*m_language);
    // A sample that already has the present wording needs no rewrite, so this version must not
    // match.
    old.removeAll(now);
    for (const Clip& clip : history().clips()) {
        if (!clip.isHandmade || !clip.name)
            continue;
        // Name and text must both equal one version, so a sample that was renamed or edited is
        // left alone.
        const SampleVersion held{*clip.name, clip.text};
        if (!old.contains(held))
            continue;
        // Copied because edit() changes the history that the loop's reference points into; for the
        // same reason the loop ends right after the rewrite.
        const QString id = clip.id;
        // Edits the history directly, since the service's own edit() would also put the text on
        // the clipboard.
        discard(
            history().edit(id, now.text, ClipboardReader::hash(QStringLiteral("text"), now.text.toUtf8())));
        history().rename(id, now.name);
        scheduleSave();
        return;
    }
}

void ClipboardService::forgetDeleted() {
    m_trace.note(QStringLiteral("clipboard.forgetDeleted"));
}

void ClipboardService::usage(const QString& event, const QMap<QString, QString>& fields) {
    // Without a shell the event is dropped.
    if (m_shell)
        m_shell->usage(event, fields);
}

QDateTime ClipboardService::now() const {
    return m_clock.wallTime();
}

} // namespace brindlet
