#pragma once

#include <QStringList>
#include <QUrl>
#include <optional>

namespace brindlet {

struct BuildInfo;

// The address of the feedback form, with the details that help find what went wrong.
struct FeedbackLink {
    static constexpr qsizetype maximumLength = 8000;
    static QUrl base();
    // Nothing when the address would grow too long.
    static std::optional<QUrl> url(const BuildInfo& build, const QString& machine,
                                   const QStringList& reports);
};

} // namespace brindlet
