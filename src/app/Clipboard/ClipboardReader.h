#pragma once

#include "app/Clipboard/ClipCapture.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <optional>

namespace brindlet {

class ApplicationIndex;
class Pasteboard;

// Turns one clipboard change into a capture or a skip with its reason. Runs on the monitor's
// worker: it waits for the owner of the clipboard, and hashes and converts pictures.
class ClipboardReader {
public:
    struct Limits {
        qint64 maxTextBytes = 1048576;
        qint64 maxImageBytes = 10485760;
        QStringList sensitiveApps;

        friend bool operator==(const Limits&, const Limits&) = default;
    };

    // The application in front when the change was seen.
    struct Frontmost {
        std::optional<QString> id;
        std::optional<QString> name;
    };

    // A capture, or a skip with its reason: "empty", "sensitive app", "transient" (the rules),
    // "unreadable image", "image too large", "rich text too large", "text too large", "no text".
    struct Outcome {
        std::optional<ClipCapture> capture;
        QString reason;

        static Outcome captured(ClipCapture capture) { return {std::move(capture), {}}; }
        static Outcome skipped(const QString& reason) { return {std::nullopt, reason}; }
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    // Reads the contents that offer `formats`. Nothing when the owner did not answer before the
    // deadline (logged). `apps` checks a source named by the contents; without it none is believed.
    static std::optional<Outcome> read(Pasteboard& pasteboard, const QStringList& formats,
                                       const Limits& limits, const Frontmost& frontmost,
                                       const ApplicationIndex* apps, QDeadlineTimer deadline,
                                       const QDateTime& now);

    // The file paths that the contents offer ("text/uri-list", else GNOME's copied files).
    static std::optional<QStringList> filePaths(Pasteboard& pasteboard, const QStringList& formats,
                                                QDeadlineTimer deadline);

    // SHA-256 of the kind word followed by the content, in lower-case hex.
    static QString hash(const QString& kindWord, const QByteArray& content);
    // A single web (with a host) or mail link, without white space.
    static bool isLink(const QString& text);
    // "#RRGGBB", with " NN%" after it when the colour is not opaque.
    static QString hex(const QList<double>& components);
};

} // namespace brindlet
