#pragma once

#include "core/JSONValue.h"
#include "core/Settings/AnySettingKey.h"
#include "core/Settings/SettingKey.h"
#include "core/Settings/SettingsDocument.h"
#include "core/Settings/SettingsFile.h"
#include "core/Settings/SettingsObservation.h"
#include "core/Timers/Clock.h"
#include "core/Timers/MainClock.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

// The current value of every setting, on the main thread. Reads go through typed keys and give the
// standard value when nothing valid is stored; writes keep only valid values whose JSON reads back.
// Every change is announced at once to its observers and saved a quarter of a second after the
// last change of a burst, one save at a time.
//
// A stored value that its key refuses, or reads only in part (a record list with elements it cannot
// read, say from a newer version), is never rewritten by the store on its own; when a change replaces
// it, the value is copied aside into the settings folder before the file is written over.
class SettingsStore : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const QString& name)>;
    using SaveResult = SettingsFile::Result;
    // Refuses stored values by setting name; the settings table's keys unless a test gives others.
    using KeyLookup = std::function<const AnySettingKey*(const QString& name)>;

    static constexpr double saveDelay = 0.25; // seconds after the last change
    // A failed save is tried again after these seconds, doubling up to the longest.
    static constexpr double firstRetryDelay = 15;
    static constexpr double longestRetryDelay = 300;

    // Without a file the store never saves. The clock times the delayed save.
    SettingsStore(const SettingsDocument& document, std::shared_ptr<SettingsFile> file,
                  Clock& clock = MainClock::shared(), KeyLookup lookup = {}, QObject* parent = nullptr);
    ~SettingsStore() override;

    template <SettingValueType T> T value(const SettingKey<T>& key) const {
        return key.value(rawValue(key.name()));
    }

    // Stores the value if the key accepts it, it reads back and it differs from what is stored.
    template <SettingValueType T> void set(const SettingKey<T>& key, const T& value) {
        if (!key.isValid(value))
            return;
        const JSONValue json = key.json(value);
        const std::optional<JSONValue> stored = rawValue(key.name());
        if (stored == json || !key.reads(json))
            return;
        if (stored && !key.readsWhole(*stored))
            keepAside(key.name(), *stored);
        change(key.name(), json);
    }

    // Whether exactly this value is stored now: a write the key refused leaves something else.
    template <SettingValueType T> bool holds(const SettingKey<T>& key, const T& value) const {
        return rawValue(key.name()) == std::optional<JSONValue>(key.json(value));
    }

    // Stores the value; true only when it was not stored before and the key took it.
    template <SettingValueType T> bool replace(const SettingKey<T>& key, const T& value) {
        if (holds(key, value))
            return false;
        set(key, value);
        return holds(key, value);
    }

    // Reads the value, lets `edit` change it and stores the result.
    template <SettingValueType T, typename Edit> void modify(const SettingKey<T>& key, Edit&& edit) {
        T current = value(key);
        std::forward<Edit>(edit)(current);
        set(key, current);
    }

    // Removes the stored value; announced only when there was one.
    template <SettingValueType T> void reset(const SettingKey<T>& key) {
        const std::optional<JSONValue> stored = rawValue(key.name());
        if (!stored)
            return;
        if (!key.readsWhole(*stored))
            keepAside(key.name(), *stored);
        change(key.name(), std::nullopt);
    }

    std::optional<JSONValue> rawValue(const QString& name) const;
    // Stores the JSON as it is (no key checks it), or removes the entry for none.
    void setRawValue(const std::optional<JSONValue>& json, const QString& name);
    // Every name of the old and the new values is announced, changed or not.
    void replaceAll(const SettingsDocument& document);

    // No keys: every name, also names that no key knows. An empty list matches nothing.
    SettingsObservation observe(const std::optional<QList<AnySettingKey>>& keys, Handler handler);

    SettingsDocument document() const { return SettingsDocument(m_values); }
    const SettingsDocument::Values& values() const { return m_values; }

    std::optional<QString> saveProblem() const { return m_saveProblem; }
    // A damaged file that a save found while the program ran: the problem for the user (as the
    // load at start gives it) and whether it was set aside. Kept for the rest of the process.
    struct FileProblem {
        QString problem;
        bool setAside = false;
        bool operator==(const FileProblem&) const = default;
    };
    const std::optional<FileProblem>& fileProblem() const { return m_fileProblem; }
    bool isSavingSuspended() const { return m_savingSuspended; }
    void suspendSaving();

    // Reads the file and takes in what another program changed there, announced like any change;
    // a change of ours not yet saved stays for its own setting. Saves do the same before writing.
    void takeInOutsideChanges();

    // True when there is a file and it has stopped writing: saves then succeed without writing.
    QFuture<bool> isProtected() const;
    // Writes now, after any save in progress; succeeds at once when nothing changed since the
    // last successful save.
    QFuture<SaveResult> flush();

signals:
    void saveProblemChanged();
    void fileProblemChanged();
    void savingSuspendedChanged();

private:
    struct Observer {
        std::optional<QSet<QString>> names;
        std::shared_ptr<Handler> handler;
    };
    using Pending = std::shared_ptr<QPromise<SaveResult>>;

    void change(const QString& name, const std::optional<JSONValue>& json);
    void keepAside(const QString& name, const JSONValue& stored);
    void keepRefused(const QString& name, const std::optional<JSONValue>& next);
    void announce(const QString& name);
    void scheduleSave();
    QFuture<SaveResult> requestSave();
    void runNextSave();
    void finishSave(quint64 revision, const SettingsDocument::Values& keptAside, const SaveResult& result);
    // The file now holds `onDisk`; `since` is what ours were when it was read or written.
    void takeIn(const SettingsDocument::Values& onDisk, const SettingsDocument::Values& since);
    void setSaveProblem(const std::optional<QString>& problem);
    void noteFileProblem(const SettingsFile::LoadResult& found);
    void scheduleRetry();

    SettingsDocument::Values m_values;
    SettingsDocument::Values m_onDisk; // what the file held when last read or written
    std::shared_ptr<SettingsFile> m_file;
    Clock& m_clock;
    KeyLookup m_lookup;
    TimerHandle m_pendingSave;
    TimerHandle m_retry;
    bool m_retryWaiting = false;
    double m_retryDelay = firstRetryDelay;
    quint64 m_revision = 0;
    quint64 m_savedRevision = 0;
    bool m_writing = false;
    QList<Pending> m_saveRequests;        // flushes and delayed saves waiting for their turn
    SettingsDocument::Values m_keptAside; // refused values to copy aside at the next save
    std::optional<QString> m_saveProblem;
    std::optional<FileProblem> m_fileProblem;
    bool m_savingSuspended = false;
    QHash<quint64, Observer> m_observers;
    quint64 m_nextObserver = 0;
};

} // namespace brindlet
