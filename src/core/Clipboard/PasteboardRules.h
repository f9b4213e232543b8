#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class QDebug;

namespace brindlet {

// Whether one clipboard change is kept, kept concealed or skipped, judged from its formats and the
// application it came from. Applications go by desktop-entry id.
namespace PasteboardRules {

class Verdict {
public:
    enum class Kind { skip, keep, keepConcealed };

    static Verdict skip(const QString& reason) { return Verdict(Kind::skip, reason); }
    static Verdict keep() { return Verdict(Kind::keep, {}); }
    static Verdict keepConcealed() { return Verdict(Kind::keepConcealed, {}); }

    Kind kind() const { return m_kind; }
    // "empty", "sensitive app" or "transient" for a skip; empty otherwise.
    const QString& reason() const { return m_reason; }

    friend bool operator==(const Verdict&, const Verdict&) = default;

private:
    Verdict(Kind kind, QString reason) : m_kind(kind), m_reason(std::move(reason)) {}
    Kind m_kind;
    QString m_reason;
};

// Formats that mark content not meant to be kept.
const QSet<QString>& transientTypes();
// Formats that mark secret content.
const QSet<QString>& concealedTypes();
// The format whose text names the application that made the change.
inline const QString sourceType = QStringLiteral("org.nspasteboard.source");
// KDE's password-manager hint: its data "secret" marks the content as concealed.
inline const QString passwordManagerHintType = QStringLiteral("x-kde-passwordManagerHint");
inline const QByteArray passwordManagerHintSecret = QByteArrayLiteral("secret");
// Password managers whose copies are never kept unless the user says otherwise.
const QStringList& defaultSensitiveApps();
const QHash<QString, QString>& knownAppNames();

// `passwordManagerHint` is the data of the hint format when the change offers it.
Verdict verdict(const QStringList& types, const std::optional<QString>& sourceBundleID,
                const QStringList& sensitiveApps, const std::optional<QByteArray>& passwordManagerHint = {});

} // namespace PasteboardRules

QDebug operator<<(QDebug debug, const PasteboardRules::Verdict& verdict);

} // namespace brindlet
