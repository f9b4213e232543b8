/*
 * Gives tests in-memory versions of a web page view, of the factory that makes such views and of
 * the app shell. The page view notes most commands in one list, in call order, and answers its
 * getters largely from public fields that a test sets directly. The factory hands each new view to
 * its caller and keeps just a count, while the shell records event names and whether the panel was
 * closed. Nothing is deferred: results and callbacks arrive before the call returns.
 */
#pragma once

#include "app/Environment/AppShell.h"
#include "app/Web/PageView.h"
#include "app/Web/PageViews.h"

#include <QWidget>
#include <limits>

namespace brindlet::test {

// A page view that loads nothing: it records what it was asked and answers scripts from a table.
class FakePageView final : public PageView {
public:
    FakePageView(const QString& pageID, std::optional<QUuid> store) : PageView(pageID), store(store) {}

    // The widget is a member, so callers must not delete it. It also has to go before a parent it
    // is placed in, because a Qt parent deletes its children.
    QWidget* widget() override { return &view; }
    QUrl url() const override { return current; }
    QString title() const override { return {}; }
    bool isLoading() const override { return loading; }
    int progress() const override { return percent; }
    bool canGoBack() const override { return false; }
    double scrollY() const override { return scroll; }
    // The address changes at once, but loading and percent stay as they are; a test that needs a
    // load in progress sets them itself.
    void load(const QUrl& url) override {
        current = url;
        asked.append(QStringLiteral("load ") + url.toString());
    }
    void setHtml(const QString& html) override {
        // Given HTML has no address of its own, so url() is empty until the next load.
        current = QUrl();
        asked.append(QStringLiteral("html ") + html);
    }
    void reload() override { asked.append(QStringLiteral("reload")); }
    void back() override { asked.append(QStringLiteral("back")); }
    void forward() override {}
    void stop() override { asked.append(QStringLiteral("stop")); }
    void runScript(const QString& script, std::function<void(const QVariant&)> done) override {
        asked.append(QStringLiteral("script ") + script);
        // Looks for the key first, so a script can be given an invalid QVariant as its answer and
        // still not fall through to otherAnswer.
        if (done)
            done(answers.contains(script) ? answers.value(script) : otherAnswer);
    }
    void setMediaSuspended(bool suspended) override { mediaSuspended = suspended; }
    bool isInWindow() const override { return inWindow; }
    bool isWindowVisible() const override { return inWindow; }
    bool isInPanel() const override { return false; }
    double lastInput() const override { return input; }

    std::optional<QUuid> store;
    QWidget view;
    QUrl current;
    double scroll = 0;
    bool loading = false;
    int percent = 100;
    bool inWindow = false;
    bool mediaSuspended = false;
    // Stands for no input so far: it is earlier than any finite time it may be compared with.
    double input = -std::numeric_limits<double>::infinity();
    QStringList asked;
    QHash<QString, QVariant> answers;
    QVariant otherAnswer;
};

class FakePageViews final : public PageViews {
public:
    std::unique_ptr<PageView> make(const QString& pageID, const std::optional<QUuid>& store) override {
        ++made;
        return std::make_unique<FakePageView>(pageID, store);
    }
    int made = 0;
};

class FakeShell final : public AppShell {
public:
    void usage(const QString& event, const UsageLog::Fields& fields = {}) override {
        Q_UNUSED(fields);
        events.append(event);
    }
    bool panelShown() const override { return shown; }
    void closePanel(PanelCloseReason reason) override {
        Q_UNUSED(reason);
        shown = false;
        // Stays set, which tells a panel that was closed from one that was never shown, as shown
        // is false in both cases.
        closed = true;
    }
    PanelHoldTracker* panelHolds() override { return nullptr; }
    QString columnTitle(const ColumnID& id) const override { return id.rawValue; }
    QString aboutCredits() const override { return {}; }
    void relaunch(const QString&) override {}

    QStringList events;
    bool shown = false;
    bool closed = false;
};

} // namespace brindlet::test
