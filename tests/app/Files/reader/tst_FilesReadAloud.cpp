/*
 * Checks what a screen reader learns from the list and icon views by being one: it shows a view,
 * then connects to the accessibility bus as a separate client and reads this same process back
 * through it. Reader walks from the registry's desktop to this application and on to the table
 * "Files", and reads cells, states and headings by bus calls. Events arrive by themselves in its
 * slot and are kept until a test looks for them. Both ends share one thread, so the calls and the
 * waits have to keep the event loop turning.
 */
#include "Reach.h"
#include "TestRegistry.h"
#include "app/Files/FilesIconView.h"
#include "app/Files/FilesItemModel.h"
#include "app/Files/FilesListView.h"
#include "app/Files/ThumbnailCache.h"
#include "core/Files/FileSortOrder.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>

using namespace brindlet;

namespace {

// Makes an item from values alone; nothing is written to disk. Its path is "/f/" and the name, so
// "a.txt" is selected below as "/f/a.txt", and the kind set here is the text expected in the
// list's Kind column.
FileItem file(const QString& name, bool folder = false) {
    FileItem::Values values;
    values.path = QStringLiteral("/f/") + name;
    values.name = name;
    values.isDirectory = folder;
    values.kind = folder ? QStringLiteral("Folder") : QStringLiteral("Plain Text");
    return FileItem::make(values);
}

// AT-SPI's numbers of the roles and states a reader announces in a list.
constexpr uint tableRole = 55;
constexpr uint cellRole = 56;
constexpr int focusedState = 12;
constexpr int selectedState = 23;

// An object on the accessibility bus: the connection that serves it and its path.
struct Node {
    QString service;
    QString path;
    // Both parts count, since a path is unique only within the connection that serves it.
    bool operator==(const Node&) const = default;
};

// Reads one structure of a service name and an object path, and leaves the argument just past it.
// That is why children() can call it again and again inside an array.
Node nodeFrom(const QDBusArgument& argument) {
    Node node;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> node.service >> path;
    argument.endStructure();
    node.path = path.path();
    return node;
}

// The other end a screen reader is: a client of the accessibility bus that reads what the
// application there offers and hears the events it sends. Calls into this same process leave the
// event loop running, so that the application answers them.
class Reader : public QObject {
    Q_OBJECT

public:
    // Starts with a connection that is not open. If the session bus can't give the address of the
    // accessibility bus, it stays that way and isConnected() is false.
    Reader() : m_bus(QDBusConnection(QString())) {
        const QDBusMessage address = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        if (address.type() != QDBusMessage::ReplyMessage)
            return;
        // Qt keeps the connection under the name "reader", and connecting again under a name in
        // use gives back the old connection. The destructor gives the name up, so the next test's
        // Reader starts afresh; two Readers must not live at once.
        m_bus =
            QDBusConnection::connectToBus(address.arguments().value(0).toString(), QStringLiteral("reader"));
        // The empty service and path match every sender and object, so events are sorted out later
        // by the path they came from.
        m_bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                      QStringLiteral("StateChanged"), this, SLOT(heard(QDBusMessage)));
        m_bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Focus"),
                      QStringLiteral("Focus"), this, SLOT(heard(QDBusMessage)));
    }
    ~Reader() override { QDBusConnection::disconnectFromBus(QStringLiteral("reader")); }

    bool isConnected() const { return m_bus.isConnected(); }

    // Asks the registry for the events, as a reader does when it starts listening.
    bool listen(const QString& event) {
        const QDBusMessage reply =
            call({QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry")},
                 QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"), {event});
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    // This process's application, once it has joined the desktop's tree.
    std::optional<Node> thisApplication() {
        const Node desktop{QStringLiteral("org.a11y.atspi.Registry"),
                           QStringLiteral("/org/a11y/atspi/accessible/root")};
        for (const Node& application : children(desktop)) {
            // Applications are told apart by process ID, asked of the accessibility bus itself,
            // because other programs on the desktop may be in the same list.
            const QDBusReply<uint> pid = m_bus.interface()->servicePid(application.service);
            if (pid.isValid() && pid.value() == uint(QCoreApplication::applicationPid()))
                return application;
        }
        return std::nullopt;
    }

    // The first object under `root`, depth first, with that role and name.
    std::optional<Node> find(const Node& root, uint role, const QString& name) {
        // A child is tested before its own children are searched, so an outer match wins over one
        // nested in it. Each step is a call over the bus, which makes a wide search slow.
        for (const Node& child : children(root)) {
            if (this->role(child) == role && this->name(child) == name)
                return child;
            if (auto found = find(child, role, name))
                return found;
        }
        return std::nullopt;
    }

    // The table "Files" of this process's application, once both have joined the tree.
    std::optional<Node> filesTable() {
        // Gives nothing while the application or its table is still missing, so a test can simply
        // ask again until both are there.
        const std::optional<Node> application = thisApplication();
        return application ? find(*application, tableRole, QStringLiteral("Files")) : std::nullopt;
    }

    QList<Node> children(const Node& node) {
        const QDBusMessage reply =
            call(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
        QList<Node> nodes;
        // An object that doesn't answer counts as having no children, so a search passes over it
        // and goes on.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return nodes;
        const auto list = reply.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd())
            nodes.append(nodeFrom(list));
        list.endArray();
        return nodes;
    }

    QString name(const Node& node) {
        return property(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name")).toString();
    }
    int childCount(const Node& node) {
        return property(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("ChildCount"))
            .toInt();
    }
    uint role(const Node& node) {
        return call(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRole"))
            .arguments()
            .value(0)
            .toUInt();
    }
    // The states come as two words of 32 bits. State 23 is bit 23 of word 0, since 23 / 32 is 0; a
    // state 40 would be bit 8 of word 1. An answer of another size counts as the state being off.
    bool has(const Node& node, int state) {
        const QDBusMessage reply =
            call(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetState"));
        QList<uint> words;
        reply.arguments().value(0).value<QDBusArgument>() >> words;
        return words.size() == 2 && (words[state / 32] >> (state % 32) & 1);
    }

    int rows(const Node& table) {
        return property(table, QStringLiteral("org.a11y.atspi.Table"), QStringLiteral("NRows")).toInt();
    }
    int columns(const Node& table) {
        return property(table, QStringLiteral("org.a11y.atspi.Table"), QStringLiteral("NColumns")).toInt();
    }
    QString columnHeading(const Node& table, int column) {
        return call(table, QStringLiteral("org.a11y.atspi.Table"), QStringLiteral("GetColumnDescription"),
                    {column})
            .arguments()
            .value(0)
            .toString();
    }
    Node cell(const Node& table, int row, int column) {
        const QDBusMessage reply = call(table, QStringLiteral("org.a11y.atspi.Table"),
                                        QStringLiteral("GetAccessibleAt"), {row, column});
        return nodeFrom(reply.arguments().value(0).value<QDBusArgument>());
    }

    // Whether the application said that `node` took on or lost a state ("selected", "focused").
    bool heardState(const Node& node, const QString& state, bool on) const {
        // The event's first argument names the state and its second is 1 for on and 0 for off,
        // which is what int(on) is compared with. The whole record is searched, so an event counts
        // however long ago it came.
        return std::ranges::any_of(m_heard, [&](const Heard& heard) {
            return heard.member == u"StateChanged" && heard.path == node.path && heard.detail == state &&
                   heard.value == int(on);
        });
    }
    bool heardFocus(const Node& node) const {
        return std::ranges::any_of(
            m_heard, [&](const Heard& heard) { return heard.member == u"Focus" && heard.path == node.path; });
    }
    void forget() { m_heard.clear(); }

private slots:
    // Runs from the event loop, so it may also be entered while call() waits for a reply.
    void heard(const QDBusMessage& message) {
        m_heard.append({message.member(), message.path(), message.arguments().value(0).toString(),
                        message.arguments().value(1).toInt()});
    }

private:
    QDBusMessage call(const Node& node, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(node.service, node.path, interface, method);
        message.setArguments(arguments);
        // A plain blocking call would wait for an answer that this very thread has to give. Other
        // events are handled during the wait as well, so the view may change before the reply is
        // back.
        return m_bus.call(message, QDBus::BlockWithGui);
    }
    QVariant property(const Node& node, const QString& interface, const QString& name) {
        // The value comes wrapped in a variant of its own, which is unpacked here. A failed call
        // ends as an invalid value, which callers turn into an empty string or 0.
        const QDBusMessage reply = call(node, QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {interface, name});
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    struct Heard {
        QString member;
        QString path;
        QString detail;
        int value;
    };
    QDBusConnection m_bus;
    QList<Heard> m_heard;
};

// The order gives the rows the tests count on: Docs is row 0, a.txt row 1 and b.txt row 2.
const QList<FileItem> items{file(QStringLiteral("Docs"), true), file(QStringLiteral("a.txt")),
                            file(QStringLiteral("b.txt"))};

// One of the two views, shown with the items and "a.txt" selected.
struct Shown {
    explicit Shown(bool list) {
        if (list) {
            auto* view = new FilesListView(thumbnails);
            view->showItems(items, {QStringLiteral("/f/a.txt")}, FileSortOrder{});
            widget.reset(view);
        } else {
            auto* view = new FilesIconView(thumbnails);
            view->showItems(items, {QStringLiteral("/f/a.txt")}, 64);
            widget.reset(view);
        }
        widget->resize(600, 300);
        widget->show();
    }
    QAbstractItemView* view() const { return widget.get(); }

    // Declared before the widget, so the cache is destroyed after the view that was given it.
    ThumbnailCache thumbnails;
    std::unique_ptr<QAbstractItemView> widget;
};

} // namespace

class TestFilesReadAloud : public QObject {
    Q_OBJECT

    static void views_data() {
        // Each test here runs once per row, on the list and on the icons; their own data functions
        // just call this one.
        QTest::addColumn<bool>("list");
        QTest::newRow("list") << true;
        QTest::newRow("icons") << false;
    }

private slots:
    void initTestCase() {
        // Reader asks this service for the address of the accessibility bus, so without it no test
        // here could connect.
        BRINDLET_REQUIRE(
            QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")),
            "needs the accessibility bus of at-spi-bus-launcher on the session bus");
    }

    // A reader finds the view as a table named "Files", every item a cell with its name, and the
    // selected item selected.
    void readsTheItems_data() { views_data(); }
    void readsTheItems() {
        QFETCH(bool, list);
        Shown shown(list);
        QVERIFY(QTest::qWaitForWindowExposed(shown.view()));
        Reader reader;
        QVERIFY(reader.isConnected());
        std::optional<Node> table;
        // The application joins the tree in its own time, so the search is repeated for up to 10
        // seconds. The assignment inside the condition keeps the table that was found.
        QTRY_VERIFY_WITH_TIMEOUT((table = reader.filesTable()), 10000);
        // The list has four columns and the icon view one, so the three items make 12 cells or 3.
        const int columns = list ? 4 : 1;
        QCOMPARE(reader.rows(*table), 3);
        QCOMPARE(reader.columns(*table), columns);
        QCOMPARE(reader.childCount(*table), 3 * columns);
        QCOMPARE(reader.columnHeading(*table, 0), QStringLiteral("Name"));
        const QStringList names{QStringLiteral("Docs"), QStringLiteral("a.txt"), QStringLiteral("b.txt")};
        for (int row = 0; row < 3; ++row) {
            const Node cell = reader.cell(*table, row, 0);
            QCOMPARE(reader.role(cell), cellRole);
            QCOMPARE(reader.name(cell), names[row]);
            QCOMPARE(reader.has(cell, selectedState), row == 1);
        }
        // Children run row by row, so the cell at row r and column c is child r * columns + c. Row
        // 1, column 0 is child 4 in the list and child 1 among the icons.
        QCOMPARE(reader.children(*table).value(columns), reader.cell(*table, 1, 0));
        if (list) {
            QCOMPARE(reader.columnHeading(*table, 3), QStringLiteral("Kind"));
            QCOMPARE(reader.name(reader.cell(*table, 1, 3)), QStringLiteral("Plain Text"));
        }
    }

    // Rows that come and go are read at their new places.
    void readsTheRowsAfterAChange_data() { views_data(); }
    void readsTheRowsAfterAChange() {
        QFETCH(bool, list);
        Shown shown(list);
        QVERIFY(QTest::qWaitForWindowExposed(shown.view()));
        Reader reader;
        std::optional<Node> table;
        QTRY_VERIFY_WITH_TIMEOUT((table = reader.filesTable()), 10000);
        QCOMPARE(reader.name(reader.cell(*table, 1, 0)), QStringLiteral("a.txt"));
        auto& model = static_cast<FilesItemModel&>(*shown.view()->model());
        // The new item takes row 1 and pushes a.txt to row 2. The selection has to move with a.txt
        // and not stay behind on row 1.
        model.insertItem(1, file(QStringLiteral("New.txt")));
        QCOMPARE(reader.rows(*table), 4);
        QCOMPARE(reader.name(reader.cell(*table, 1, 0)), QStringLiteral("New.txt"));
        QCOMPARE(reader.name(reader.cell(*table, 2, 0)), QStringLiteral("a.txt"));
        QVERIFY(reader.has(reader.cell(*table, 2, 0), selectedState));
        // Taking Docs from row 0 moves New.txt up from row 1 to row 0 and leaves three rows.
        model.removeItem(0);
        QCOMPARE(reader.rows(*table), 3);
        QCOMPARE(reader.name(reader.cell(*table, 0, 0)), QStringLiteral("New.txt"));
    }

    // A click on an item tells the reader that the item has the focus and is selected, and that
    // the one selected before is not.
    void tellsFocusAndSelection_data() { views_data(); }
    void tellsFocusAndSelection() {
        QFETCH(bool, list);
        Shown shown(list);
        QVERIFY(QTest::qWaitForWindowExposed(shown.view()));
        // The window has to be active before the click, since an item in an inactive window
        // doesn't get the keyboard focus.
        shown.view()->activateWindow();
        shown.view()->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(shown.view()));
        Reader reader;
        // Both kinds of event are asked for before the click, so that what the click sends is
        // heard.
        QVERIFY(reader.listen(QStringLiteral("object:state-changed:")));
        QVERIFY(reader.listen(QStringLiteral("focus:")));
        std::optional<Node> table;
        QTRY_VERIFY_WITH_TIMEOUT((table = reader.filesTable()), 10000);
        // The cells are fetched before the click because events are matched by path, and the path
        // must be known for the item that loses the selection too.
        const Node before = reader.cell(*table, 1, 0);
        const Node clicked = reader.cell(*table, 2, 0);
        const QModelIndex index = shown.view()->model()->index(2, 0);
        // visualRect() is in the viewport's coordinates, so the click goes to the viewport and not
        // to the view around it.
        QTest::mouseClick(shown.view()->viewport(), Qt::LeftButton, {},
                          shown.view()->visualRect(index).center());
        // Events cross the bus and arrive later, so these checks wait. The states below are asked
        // for directly, and must agree with what the events said.
        QTRY_VERIFY(reader.heardState(clicked, QStringLiteral("selected"), true));
        QTRY_VERIFY(reader.heardState(before, QStringLiteral("selected"), false));
        QTRY_VERIFY(reader.heardFocus(clicked));
        QVERIFY(reader.has(clicked, selectedState));
        QVERIFY(reader.has(clicked, focusedState));
        QVERIFY(!reader.has(before, selectedState));
    }
};

BRINDLET_TEST(TestFilesReadAloud)
#include "tst_FilesReadAloud.moc"
