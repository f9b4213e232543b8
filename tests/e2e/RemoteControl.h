#pragma once

// The test copy's remote-control channel: its states and its widgets' places on the screen.

#include "e2e/AppProcess.h"
#include "remote/LineChannel.h"
#include "remote/RemoteRequest.h"
#include "remote/RemoteResponse.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTest>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace brindlet::e2e {

// One request over the remote-control channel and its answer; an error answer when none came.
inline brindlet::RemoteResponse ask(brindlet::LineChannel& channel, std::int64_t id, const char* command,
                                    const brindlet::JSONValue& args = nullptr) {
    using namespace brindlet;
    if (!channel.writeLine(RemoteRequest{id, command, args}.line()))
        return RemoteResponse::failure(id, "not sent");
    // An answer that came after its ask gave up waiting is passed over: each ask reads its own.
    for (;;) {
        const auto line = channel.readLine();
        if (!line || !*line)
            return RemoteResponse::failure(id, line ? "closed" : line.error().description());
        const auto response = RemoteResponse::fromLine(**line);
        if (!response)
            return RemoteResponse::failure(id, "unreadable");
        if (response->id == id)
            return *response;
    }
}

// The application's remote-control channel, once its socket answers; none when it never does.
inline std::unique_ptr<brindlet::LineChannel> remoteChannel(const QString& home) {
    const std::string socket =
        (home + QStringLiteral("/XDG_RUNTIME_DIR/app.brindlet.Brindlet.test/rc.sock")).toStdString();
    std::unique_ptr<brindlet::LineChannel> channel;
    const bool connected = QTest::qWaitFor(
        [&] { return bool(channel = brindlet::LineChannel::connect(socket).value_or(nullptr)); }, 20000);
    return connected && channel->setReadTimeout(10) ? std::move(channel) : nullptr;
}

// Starts the application with its remote control and opens its panel; the channel once the panel
// has come to rest open, none when it never did. Places read while it still slides down are not
// where its widgets stay. Requests are numbered from `id` on.
inline std::unique_ptr<brindlet::LineChannel> openedPanel(AppProcess& app, const QString& home,
                                                          const QList<std::pair<QString, QString>>& variables,
                                                          std::int64_t& id, const QStringList& extra = {}) {
    app.start(QStringList{QStringLiteral("--remote-control")} + extra, variables, false);
    std::unique_ptr<brindlet::LineChannel> channel = remoteChannel(home);
    if (!channel) {
        qWarning("the remote-control socket did not answer");
        return nullptr;
    }
    // The last answer is said when it is not the awaited one.
    brindlet::RemoteResponse last;
    if (!QTest::qWaitFor([&] { return (last = ask(*channel, id++, "panel.open")).ok; }, 20000) ||
        !QTest::qWaitFor(
            [&] { return (last = ask(*channel, id++, "panel.state")).result == brindlet::JSONValue("open"); },
            20000)) {
        qWarning("the panel did not open: %s", last.line().c_str());
        return nullptr;
    }
    return channel;
}

// The place of a visible widget of the application, in the X server's coordinates.
inline std::optional<QRect> widgetRect(brindlet::LineChannel& channel, std::int64_t id, const char* name) {
    const brindlet::RemoteResponse answer =
        ask(channel, id, "ui.rect", brindlet::JSONValue::Object{{"name", QString::fromLatin1(name)}});
    if (!answer.ok)
        return std::nullopt;
    const auto number = [&](const char* key) {
        const auto value = answer.result[QString::fromLatin1(key)];
        return value ? value->doubleValue().value_or(0) : 0.0;
    };
    return QRectF(number("x"), number("y"), number("w"), number("h")).toRect();
}

// The application answered that no widget of that name shows. An answer that did not come (the
// program busy past the channel's read timeout) is not taken for the widget gone.
inline bool widgetHidden(brindlet::LineChannel& channel, std::int64_t id, const char* name) {
    const brindlet::RemoteResponse answer =
        ask(channel, id, "ui.rect", brindlet::JSONValue::Object{{"name", QString::fromLatin1(name)}});
    return !answer.ok && answer.error == "no visible widget named " + std::string(name);
}

// The centre of a visible widget of the application, in the X server's coordinates.
inline std::optional<QPoint> widgetCentre(brindlet::LineChannel& channel, std::int64_t id, const char* name) {
    const std::optional<QRect> rect = widgetRect(channel, id, name);
    return rect ? std::optional(rect->center()) : std::nullopt;
}

// The rows a visible list or icon view shows, in its order; an empty list while no such view shows.
inline QStringList itemTexts(brindlet::LineChannel& channel, std::int64_t id, const char* name) {
    const brindlet::RemoteResponse answer =
        ask(channel, id, "ui.items", brindlet::JSONValue::Object{{"name", QString::fromLatin1(name)}});
    QStringList texts;
    for (const brindlet::JSONValue& text : answer.result.arrayValue().value_or(brindlet::JSONValue::Array{}))
        texts.append(text.stringValue().value_or(QString()));
    return texts;
}

// The texts the application shows, with their widgets' names: what a failure's message says was on screen.
inline QString shownTexts(brindlet::LineChannel& channel, std::int64_t id) {
    const brindlet::RemoteResponse answer = ask(channel, id, "ui.texts");
    if (!answer.ok)
        return QStringLiteral("ui.texts: ") + QString::fromStdString(answer.error.value_or(""));
    QStringList shown;
    for (const brindlet::JSONValue& entry : answer.result.arrayValue().value_or(brindlet::JSONValue::Array{}))
        shown.append(QStringLiteral("%1: \"%2\"")
                         .arg(entry[QStringLiteral("name")]
                                  .and_then(&brindlet::JSONValue::stringValue)
                                  .value_or(QString()),
                              entry[QStringLiteral("text")]
                                  .and_then(&brindlet::JSONValue::stringValue)
                                  .value_or(QString())
                                  .left(60)));
    return QStringLiteral("shown: ") + shown.join(QStringLiteral("; "));
}

} // namespace brindlet::e2e
