#pragma once

#include "app/Clipboard/ClipboardController.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Environment/ServiceTrace.h"
#include "core/Settings/SettingsStore.h"
#include "core/Timers/ManualClock.h"
#include "platform/Dialogs/ScriptedDialogs.h"
#include "platform/Pasteboard/InMemoryPasteboard.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace brindlet::test {

// A clip as the history keeps it, used `secondsAgo` before now.
inline Clip makeClip(const QString& id, const QString& text, ClipKind kind = ClipKind::text,
                     int secondsAgo = 0) {
    Clip clip;
    clip.id = id;
    clip.kind = kind;
    clip.created = clip.used = QDateTime::currentDateTimeUtc().addSecs(-secondsAgo);
    clip.text = text;
    clip.contentHash = id;
    clip.byteCount = text.toUtf8().size();
    return clip;
}

// A loaded clipboard service over an in-memory clipboard, and the column's controller.
struct ClipFixture {
    QTemporaryDir dir;
    ManualClock clock;
    ServiceTrace trace;
    SettingsStore settings{SettingsDocument(), nullptr, clock};
    InMemoryPasteboard pasteboard;
    ScriptedDialogs dialogs;
    std::unique_ptr<ClipboardService> service;
    std::unique_ptr<ClipboardController> controller;

    // `before` prepares the store's folder before the history is loaded from it.
    explicit ClipFixture(const std::function<void(const QString& folder)>& before = {}) {
        if (before)
            before(dir.path());
        service = std::make_unique<ClipboardService>(
            ClipboardService::Services{trace, settings, clock, pasteboard, nullptr, nullptr, {}, false},
            std::make_unique<ClipStore>(dir.path()));
        service->start();
        QTRY_VERIFY(service->isLoaded());
        controller = std::make_unique<ClipboardController>(
            ClipboardController::Services{*service, settings, dialogs, nullptr, nullptr, nullptr, {}});
    }

    // Adds clips oldest first, so the last one is the newest.
    void add(const QList<Clip>& clips) {
        for (const Clip& clip : clips)
            service->history().add(clip);
        service->notify();
    }
};

} // namespace brindlet::test
