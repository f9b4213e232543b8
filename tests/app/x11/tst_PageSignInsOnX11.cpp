#include "../Pages/PagesFixture.h"
#include "TestRegistry.h"
#include "app/Pages/KeychainSignIns.h"
#include "app/Pages/PageManager.h"
#include "app/Pages/SignInForm.h"
#include "platform/Keychain/InMemorySecretStore.h"
#include "web/Pages/EnginePageViews.h"
#include "web/Pages/PageWebView.h"
#include "web/Pages/WebPageView.h"
#include "web/Web/WebStores.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

using namespace brindlet;
using namespace brindlet::test;

namespace {

// A loopback site behind HTTP Basic sign-in: realm "Staff", user ann, password right.
class BasicSite : public QObject {
public:
    BasicSite() {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            auto request = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                request->append(socket->readAll());
                const qsizetype end = request->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                QByteArray who;
                for (const QByteArray& line : request->left(end).split('\n'))
                    if (line.toLower().startsWith("authorization: basic "))
                        who = QByteArray::fromBase64(line.mid(21).trimmed());
                if (who.startsWith("ann:"))
                    ++tries;
                if (who == "ann:right") {
                    const QByteArray page =
                        "<html><head><title>welcome ann</title></head><body>hi</body></html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(page.size()) + "\r\n\r\n" + page);
                } else {
                    const QByteArray page =
                        "<html><head><title>refused</title></head><body>401</body></html>";
                    socket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"Staff\"\r\n"
                                  "Content-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                                  QByteArray::number(page.size()) + "\r\n\r\n" + page);
                }
                socket->disconnectFromHost();
            });
        });
    }
    QString address() const { return QStringLiteral("http://localhost:%1/").arg(m_server.serverPort()); }
    int tries = 0;

private:
    QTcpServer m_server;
};

struct LiveSignIns {
    LiveSignIns()
        : stores(data.path(), cache.path()), views(stores, clock, nullptr),
          manager(PageManager::Services{
              .settings = settings,
              .clock = clock,
              .dialogs = dialogs,
              .handOff = handOff,
              .shell = shell,
              .trace = trace,
              .views = views,
              .stores = stores,
              .iconFolder = data.filePath(QStringLiteral("Icons")),
              .testMode = false,
              .physicalMemory = quint64(8) << 30,
              .signInKeeper = &keeper,
          }) {}

    WebPageView& show(const PageEntry& entry) {
        auto& view = static_cast<WebPageView&>(manager.view(entry));
        view.widget()->resize(360, 480);
        view.widget()->show();
        return view;
    }
    static SignInForm* form(WebPageView& view) { return view.signIn.form; }

    QTemporaryDir data;
    QTemporaryDir cache;
    SettingsStore settings{SettingsDocument(), nullptr};
    ManualClock clock;
    ScriptedDialogs dialogs;
    InMemoryHandOff handOff;
    FakeShell shell;
    ServiceTrace trace;
    InMemorySecretStore secrets;
    KeychainSignIns keeper{secrets, QStringLiteral("test.page-sign-ins")};
    WebStores stores;
    EnginePageViews views;
    PageManager manager;
};

} // namespace

class TestPageSignInsOnX11 : public QObject {
    Q_OBJECT

private slots:
    void basicSignIn() {
        BasicSite site;
        LiveSignIns pages;
        const PageEntry entry = page(QStringLiteral("p-1"), site.address());
        const PageEntry own = page(QStringLiteral("p-2"), site.address(), true);
        pages.settings.set(Setting::pageColumns(), {PageColumn(QStringLiteral("c-1"), {entry, own})});

        WebPageView& view = pages.show(entry);
        QTRY_VERIFY_WITH_TIMEOUT(LiveSignIns::form(view), 20000);
        SignInForm* form = LiveSignIns::form(view);
        QCOMPARE(form->area()->site(), QStringLiteral("localhost:%1").arg(QUrl(site.address()).port()));

        form->nameField()->setText(QStringLiteral("ann"));
        form->passwordField()->setText(QStringLiteral("wrong"));
        form->signIn();
        // The refused page may arrive before the engine asks again: the form asking then is a new one.
        const auto detail = [&view] {
            SignInForm* shown = LiveSignIns::form(view);
            const auto* label =
                shown ? shown->findChild<QLabel*>(QStringLiteral("page.signIn.detail")) : nullptr;
            return label ? label->text() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(detail(), QStringLiteral("The user name or password is not correct."),
                                  20000);
        form = LiveSignIns::form(view);
        QCOMPARE(form->nameField()->text(), QStringLiteral("ann"));
        QVERIFY(form->passwordField()->text().isEmpty());

        form->passwordField()->setText(QStringLiteral("right"));
        form->rememberBox()->setChecked(true);
        form->signIn();
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), QStringLiteral("welcome ann"), 20000);
        // Written at the commit, or once it has answered for a while unrefused.
        pages.clock.advance(ServerSignIns::keepDelay);
        QFuture<void> settled = pages.keeper.settled();
        QTRY_VERIFY(settled.isFinished());
        QCOMPARE(pages.secrets.items(QStringLiteral("test.page-sign-ins")).size(),
                 2); // the item and the index

        // A page with a store of its own is asked anew.
        WebPageView& second = pages.show(own);
        QTRY_VERIFY_WITH_TIMEOUT(LiveSignIns::form(second), 20000);
    }
};

BRINDLET_TEST(TestPageSignInsOnX11)
#include "tst_PageSignInsOnX11.moc"
