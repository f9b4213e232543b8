#pragma once

#include "core/Release/AppcastItem.h"
#include "core/Release/AppcastProblem.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <expected>

namespace brindlet {

// The release feed: version comparison, signature check, and the feed's reader, writer and edits.
// Pure functions, callable from any thread.
struct Appcast {
    // The feed's own elements and attributes carry this prefix, declared on the root element.
    static constexpr const char* namespacePrefix = "brindlet";
    static constexpr const char* namespaceURI = "https://brindlet.app/ns/feed";
    static constexpr const char* feedURL = "https://brindlet.app/appcast.xml";
    static constexpr const char* testChannel = "test";

    // Whether the candidate version or build is strictly newer than the reference.
    static bool isNewer(QStringView candidate, QStringView reference);
    // Whether the Base64 signature is a valid Ed25519 signature of exactly these bytes under the
    // Base64 public key.
    static bool signatureIsValid(const QString& signature, QByteArrayView bytes, const QString& publicKey);

    // The feed's name for a local name: "brindlet:version".
    static QString name(const char* local);

    static QString empty(const QString& title);
    static std::expected<QList<AppcastItem>, AppcastProblem> items(const QString& feed);
    // The feed with the item at the top.
    static std::expected<QString, AppcastProblem> adding(const AppcastItem& item, const QString& feed);
    // The feed with the channel taken off the build's item, so that every copy sees it.
    static std::expected<QString, AppcastProblem> publishing(const QString& version, const QString& feed);
    static std::expected<QString, AppcastProblem> replacingNotes(const QString& version, const QString& notes,
                                                                 const QString& feed);
    // What is wrong with the order of the items, newest first; empty when nothing.
    static QStringList orderProblems(const QList<AppcastItem>& items);

    // "&", "<", ">" and the double quote as entities.
    static QString escaped(const QString& text);
    // The notes as the body of a description element.
    static QString description(const QString& notes);
};

} // namespace brindlet
