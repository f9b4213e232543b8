#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace brindlet {

struct BuildInfo;

// The address of the feedback form, with the details that help find what went wrong.
struct FeedbackLink {
    // This computer as the form's query describes it.
    struct Machine {
        QString macOS;       // the distribution's name and version (the query key stays "macos")
        QString model;       // the maker and model of the computer; "?" when unknown
        QString chip;        // the processor's name; "?" when unknown
        QStringList screens; // "1512×982" per display
        friend bool operator==(const Machine&, const Machine&) = default;
    };

    // The longest address; the crash summary is shortened to reach it.
    static constexpr qsizetype maximumLength = 6000;
    static QUrl base();
    // Nothing only when no address can be made from base().
    static std::optional<QUrl> url(const BuildInfo& build, const Machine& machine, const QString& reports);
    // What the form receives, one "name: value" per query item, decoded.
    static QString details(const QUrl& url);
    // The home folder written as "~", so that the user's name stays out of what is sent.
    static QString withoutHome(QString text, const QString& home);
};

} // namespace brindlet
