/*
 * Runs the whole course of an update: timers or the user start a check, the feed is downloaded and
 * parsed, the newest fitting item is chosen and the user is asked what to do with it. One download
 * runs at a time, and m_byHand carries over to its end whether the user waits for an answer.
 * Scheduled checks stay quiet unless they find a build not yet shown, while checks by hand always
 * report. The installer exists only in a self-contained copy, so its presence decides whether
 * installing is offered.
 */
#include "app/Feedback/FeedUpdates.h"

#include "app/Environment/AppContext.h"
#include "app/Environment/AppShell.h"
#include "app/Feedback/SecureDownload.h"
#include "app/Feedback/UpdateInstaller.h"
#include "app/Feedback/UpdateSource.h"
#include "core/Log.h"
#include "core/Release/Appcast.h"
#include "core/Timers/Clock.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/HandOff/FrontHandOff.h"
#include "platform/Language/AppLanguage.h"

#include <QNetworkAccessManager>
#include <QTextDocumentFragment>

namespace brindlet {
namespace {

// Release notes arrive as HTML: "<p>Fixes &amp; more</p>" becomes "Fixes & more".
QString plainText(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
}

} // namespace

std::unique_ptr<UpdateDriver> FeedUpdates::make(const AppContext& context, const UpdateSource& source) {
    // The relaunch callback keeps a reference to the shell, which must therefore outlive the
    // driver.
    AppShell& shell = context.shell;
    return std::make_unique<FeedUpdates>(Setup{
        .feedURL = QUrl(source.feedURL),
        .publicKey = source.publicKey,
        .version = context.build.version,
        .build = context.build.build,
        .preferencesFolder = AppLanguage::preferencesFolder(context.build.bundleIdentifier),
        .selfContainedPrefix = UpdateInstaller::selfContainedPrefix(QCoreApplication::applicationDirPath()),
        .clock = context.clock,
        .dialogs = context.dialogs,
        .handOff = context.handOff,
        .relaunch = [&shell](const QString& program) { shell.relaunch(program); },
    });
}

// With build 100 and the items 110 (no channel) and 120 (test channel), the answer is 110, or 120
// when the test channel is followed. An item of some other named channel is passed over in both
// cases. The order of the feed does not matter, since a later item replaces the choice only when
// it is newer.
std::optional<AppcastItem> FeedUpdates::offer(const QList<AppcastItem>& items, const QString& build,
                                              bool testChannel) {
    std::optional<AppcastItem> newest;
    for (const AppcastItem& item : items) {
        // minimumSystemVersion names another platform's versions: it does not apply here.
        const bool followed =
            !item.channel || (testChannel && *item.channel == QLatin1String(Appcast::testChannel));
        if (!followed || !Appcast::isNewer(item.version, build))
            continue;
        if (!newest || Appcast::isNewer(item.version, newest->version))
            newest = item;
    }
    return newest;
}

QString FeedUpdates::installNote(bool selfContained) {
    return selfContained
               ? tr("Brindlet looks for a new version once a day and offers to install it.")
               : tr("Brindlet looks for a new version once a day and tells you; your package manager "
                    "installs it.");
}

// The parameter is moved from at once, so everything after the first member reads m_setup instead.
// The installer is given the network object and is declared after it, which destroys the installer
// first.
FeedUpdates::FeedUpdates(Setup setup)
    : m_setup(std::move(setup)), m_preferences(m_setup.preferencesFolder),
      m_network(std::make_unique<QNetworkAccessManager>()) {
    // Under this policy a redirect is followed only after the code handling the reply allows it.
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    if (m_setup.selfContainedPrefix)
        m_installer = std::make_unique<UpdateInstaller>(*m_network, m_setup.clock,
                                                        *m_setup.selfContainedPrefix, m_setup.publicKey);
}

FeedUpdates::~FeedUpdates() = default;

void FeedUpdates::start(bool testChannel) {
    m_testChannel = testChannel;
    m_started = true;
    scheduleChecks();
}

// Stopping both timers first makes this fit to call again: new timers replace the old ones, and
// with automatic checks off none are left.
void FeedUpdates::scheduleChecks() {
    m_firstCheck.stop();
    m_dailyCheck.stop();
    if (!m_started || !automaticallyChecks())
        return;
    m_firstCheck = m_setup.clock.schedule(firstCheckDelay, false, 5, [this] { check(false); });
    m_dailyCheck = m_setup.clock.schedule(checkInterval, true, 60, [this] { check(false); });
}

// False before the start, during a feed download and while the installer is busy.
bool FeedUpdates::canCheckForUpdates() const {
    return m_started && !m_download && !(m_installer && m_installer->isBusy());
}

void FeedUpdates::checkForUpdates() {
    if (m_started)
        check(true);
}

bool FeedUpdates::automaticallyChecks() const {
    return m_preferences.automaticallyChecks();
}

void FeedUpdates::setAutomaticallyChecks(bool on) {
    m_preferences.setAutomaticallyChecks(on);
    scheduleChecks();
}

// Starts no check of its own. The value is read when a feed is evaluated, so a download already
// under way follows the new choice.
void FeedUpdates::setTestChannel(bool testChannel) {
    m_testChannel = testChannel;
}

void FeedUpdates::check(bool byHand) {
    // A check by hand while one runs makes that one answer the user too.
    m_byHand = m_byHand || byHand;
    if (m_download)
        return;
    m_download = std::make_unique<SecureDownload>(*m_network, m_setup.clock, m_setup.feedURL, maximumFeed,
                                                  nullptr, [this](SecureDownload::Result result) {
                                                      // The download is still inside its own callback, so
                                                      // it is deleted later from the event loop. Releasing
                                                      // it first also empties m_download, which lets a
                                                      // listener of checkFinished start the next check.
                                                      m_download.release()->deleteLater();
                                                      // The flag is cleared as it is read; otherwise the
                                                      // next scheduled check would answer as if the user
                                                      // had asked.
                                                      checked(result, std::exchange(m_byHand, false));
                                                      emit checkFinished();
                                                  });
}

void FeedUpdates::checked(const std::expected<QByteArray, QString>& feed, bool byHand) {
    std::expected<QList<AppcastItem>, QString> items =
        feed ? std::expected<QList<AppcastItem>, QString>() : std::unexpected(feed.error());
    // Failures of the download and of the parsing end up in the same error, so both are reported
    // alike below.
    if (feed) {
        const auto read = Appcast::items(QString::fromUtf8(*feed));
        if (read)
            items = *read;
        else
            items = std::unexpected(read.error().description());
    }
    if (!items) {
        qCWarning(Log::app(), "Update check failed: %s", qUtf8Printable(items.error()));
        if (byHand)
            tell(tr("Brindlet could not look for updates"), items.error());
        return;
    }
    const auto item = offer(*items, m_setup.build, m_testChannel);
    if (!item) {
        if (byHand)
            tell(tr("Brindlet is up to date."), tr("You have Brindlet %1.").arg(m_setup.version));
        return;
    }
    // A scheduled check does not bring up a build it has already shown.
    if (!byHand && m_announced == item->version)
        return;
    // Remembered whatever the user answers, but only in memory: after a restart a scheduled check
    // can show the same build again.
    m_announced = item->version;
    announce(*item);
}

void FeedUpdates::announce(const AppcastItem& item) {
    const QUrl page(item.link.value_or(QString()));
    const bool hasPage = page.isValid() && page.scheme() == u"https";
    // An item may ask older builds to be told only. With informationalBelow at 200, build 150 gets
    // no install button and build 200 does.
    const bool installable = m_installer && !(item.informationalBelow &&
                                              Appcast::isNewer(*item.informationalBelow, m_setup.build));
    Alert alert;
    alert.style = Alert::Style::informational;
    //: The new version, then the version running now
    alert.message = tr("Brindlet %1 is out. You have %2.").arg(item.shortVersion, m_setup.version);
    alert.informativeText = plainText(item.releaseNotes.value_or(QString()));
    if (installable)
        alert.buttons.append(tr("Install and Restart"));
    if (hasPage)
        alert.buttons.append(tr("Open Download Page"));
    //: Button: closes the notice of a new version
    alert.buttons.append(tr("Later"));
    const int response = m_setup.dialogs.run(alert);
    // Button numbers follow the order of appending: with both buttons the page is the second,
    // without installing it is the first. A missing button gets -1, and "Later" matches neither.
    const int install = installable ? Dialogs::firstButton : -1;
    const int open = hasPage ? Dialogs::firstButton + (installable ? 1 : 0) : -1;
    if (response == install)
        this->install(item);
    else if (response == open)
        m_setup.handOff.open({page});
}

void FeedUpdates::install(const AppcastItem& item) {
    m_installer->install(item, [this](UpdateInstaller::Result result) {
        if (!result) {
            qCWarning(Log::app(), "Update not installed: %s", qUtf8Printable(result.error()));
            tell(tr("Brindlet could not install the update"), result.error());
            emit installFinished(false);
            return;
        }
        // Sent before the relaunch, which quits this copy, so that listeners still hear of the
        // success.
        emit installFinished(true);
        if (m_setup.relaunch)
            m_setup.relaunch(m_installer->prefix() + u'/' + QString::fromLatin1(UpdateInstaller::executable));
    });
}

void FeedUpdates::tell(const QString& message, const QString& details) {
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.message = message;
    alert.informativeText = details;
    m_setup.dialogs.run(alert);
}

} // namespace brindlet
