/*
 * Each page made here is a view whose widget is a single label with the reason, and which reports
 * itself as fully loaded, with no title or history. Loading only records the address and signals
 * the end from the event loop, so callers waiting for a page carry on. Requests to clear website
 * data delete nothing but still call their completion, and the list of stores comes from the data
 * folder, so it needs no engine.
 */
#include "app/Web/UnavailableWebPages.h"

#include "app/Web/PageView.h"
#include "core/Log.h"
#include "platform/Web/WebStoreFolders.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace brindlet {
namespace {

class UnavailablePageView final : public PageView {
public:
    UnavailablePageView(const QString& pageID, const QString& reason) : PageView(pageID) {
        m_label = new QLabel(reason);
        m_label->setObjectName(QStringLiteral("page.unavailable"));
        m_label->setWordWrap(true);
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setForegroundRole(QPalette::PlaceholderText);
        m_label->setMargin(20);
    }
    // The page column may hold the label and end it first.
    ~UnavailablePageView() override { delete m_label; }

    QWidget* widget() override { return m_label; }
    QUrl url() const override { return m_url; }
    QString title() const override { return {}; }
    bool isLoading() const override { return false; }
    int progress() const override { return 100; }
    bool canGoBack() const override { return false; }
    double scrollY() const override { return 0; }
    void load(const QUrl& url) override {
        m_url = url;
        finished();
    }
    void setHtml(const QString&) override { finished(); }
    void reload() override {}
    void back() override {}
    void forward() override {}
    void stop() override {}
    // Unlike a load, this answers before it returns, with an invalid QVariant because no script
    // runs.
    void runScript(const QString&, std::function<void(const QVariant&)> done) override {
        if (done)
            done(QVariant());
    }
    void setMediaSuspended(bool) override {}
    // A parent is enough here, even a hidden one; isWindowVisible() tells whether the label really
    // shows. Both are false once the label is gone.
    bool isInWindow() const override { return m_label && m_label->parentWidget(); }
    bool isWindowVisible() const override { return m_label && m_label->isVisible(); }
    bool isInPanel() const override { return false; }
    double lastInput() const override { return 0; }

private:
    // Nothing loads: whoever waits for the load (preloading) goes on, after the caller returns.
    void finished() {
        // The view is the timer's context, so destroying it first drops the pending signal. Two
        // loads in a row queue two signals.
        QTimer::singleShot(0, this, [this] { emit finishedLoading(); });
    }

    // Turns null when the label is destroyed elsewhere; the destructor's delete then does nothing
    // and widget() returns nullptr.
    QPointer<QLabel> m_label;
    QUrl m_url;
};

} // namespace

UnavailableWebPages::UnavailableWebPages(QString reason, QString dataFolder)
    : m_reason(std::move(reason)), m_dataFolder(std::move(dataFolder)) {}

std::unique_ptr<PageView> UnavailableWebPages::make(const QString& pageID, const std::optional<QUuid>&) {
    return std::make_unique<UnavailablePageView>(pageID, m_reason);
}

// Without the engine its stores cannot be read, so nothing is removed; the log says so.
void UnavailableWebPages::removeAll(const std::optional<QUuid>&, std::function<void()> done) {
    qCWarning(Log::app()) << "Website data kept: no web engine in this process";
    if (done)
        done();
}

void UnavailableWebPages::removeSite(const std::optional<QUuid>&, const QString&, const QList<QUrl>&,
                                     std::function<void()> done) {
    qCWarning(Log::app()) << "Website data kept: no web engine in this process";
    if (done)
        done();
}

QList<QUuid> UnavailableWebPages::storeIDs() const {
    return WebStoreFolders::storeIDs(m_dataFolder);
}

bool UnavailableWebPages::removeStore(const QUuid&) {
    return false;
}

} // namespace brindlet
