#pragma once

#include <QString>
#include <expected>
#include <system_error>

namespace brindlet {

// Writes one crash payload when the process dies of SIGSEGV, SIGBUS, SIGILL, SIGFPE or SIGABRT,
// then lets the signal end the process as it would have. Everything the handler needs (the open
// folder, the file names, the JSON text around the signal and the frames, the executable's load
// range) is made at install, so that the handler itself makes only async-signal-safe calls.
class CrashHandler {
public:
    struct Setup {
        QString folder; // made with mode 0700 when missing
        QString appName;
        QString version;
        QString build;
        QString bundleIdentifier;
    };

    // Once per process; a second call changes nothing and succeeds.
    static std::expected<void, std::error_code> install(const Setup& setup);

    // "crash-<UUID>.json"; the reader takes every ".json" payload of the folder.
    static QString payloadFileName(const QString& uuid);
};

} // namespace brindlet
