/*
 * Hosts the note editor's page in a web engine profile of its own and carries calls and answers
 * between C++ and the page's script. call() files the callback in m_pending under a new id and
 * runs the script through __brinHost; the answer comes back over the web channel to answered(),
 * which takes the callback out by that id. Arguments with long texts are held by the bridge until
 * the page fetches them. A new load or the end of the render process fails the calls still
 * pending, because the document that would have answered them is gone.
 */
#include "web/Notes/EngineEditorPage.h"

#include "app/Notes/Editor/EditorBridge.h"
#include "app/Notes/Editor/NoteEditor.h"
#include "core/Log.h"
#include "web/Notes/EditorRequestGuard.h"
#include "web/Notes/MarkdownWebView.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QStyleHints>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

// Stands outside the namespace because Q_INIT_RESOURCE declares an external function, which inside
// brindlet would be looked up under the wrong name.
static void initEditorPageResource() {
    Q_INIT_RESOURCE(MarkdownEditor);
}

namespace brindlet {

namespace {

// Posts of the page wait for the channel; answers carry whether the call threw. Calls start in
// the order they were made, also those whose arguments come over the channel.
const char* const hostScript = R"JS(
(function () {
  var bridge = null;
  var queue = [];
  var tail = Promise.resolve();
  function send(step) { if (bridge) step(bridge); else queue.push(step); }
  function start(id, body, args) {
    Promise.resolve().then(function () { return body(args); }).then(
      function (value) { if (id) send(function (b) { b.answer(id, true, value === undefined ? null : value); }); },
      function (error) {
        console.error(String(error));
        if (id) send(function (b) { b.answer(id, false, null); });
      });
  }
  window.__brinHost = {
    post: function (message) { send(function (b) { b.post(message); }); },
    run: function (id, body, args) {
      tail = tail.then(function () { start(id, body, args); });
    },
    fetch: function (key, id, body) {
      var held = new Promise(function (resolve) { send(function (b) { b.take(key, resolve); }); });
      tail = tail.then(function () { return held; }).then(function (args) { start(id, body, args); });
    }
  };
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.bridge;
    var waiting = queue;
    queue = [];
    waiting.forEach(function (step) { step(bridge); });
  });
})();
)JS";

// The scripts run before the page's own and in the same world, so the page finds what they define
// on window. Subframes get none of them.
QWebEngineScript documentScript(const QString& name, const QString& source) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

// Long texts travel as a web channel message, which the page reads with its JSON parser: as a
// literal in the script's source they would cost a script compile of their whole length.
bool travelsApart(const QJsonObject& arguments) {
    // Only strings at the top level are counted, in UTF-16 units; text nested in arrays or objects
    // adds nothing. A sum of 32768 still goes inline, 32769 is fetched over the channel.
    qsizetype size = 0;
    for (const QJsonValue& value : arguments)
        if (value.isString())
            size += value.toString().size();
    return size > 32 * 1024;
}

// JSON allows U+2028 and U+2029 raw inside strings, while older JavaScript treats them as line
// ends that break a literal. Escaped, they mean the same character in both.
QString scriptLiteral(const QJsonObject& object) {
    QString json = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    json.replace(QChar(0x2028), QLatin1String("\\u2028"));
    json.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return json;
}

// Shows the page file and nothing else: every other navigation is cancelled.
class EditorWebPage final : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        // The fragment is dropped before comparing, so "index.html#part" counts as the page, while
        // a query makes the URL a different one and is refused.
        const bool allowed =
            isMainFrame &&
            url.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments) == EngineEditorPage::pageURL();
        if (!allowed)
            qCInfo(Log::app()) << "Note editor page: cancelled a navigation";
        return allowed;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString&) override {
        // The host script reports a thrown call with console.error, so the reason for a failed
        // call ends up in the log here; the caller itself only gets an undefined answer.
        if (level == ErrorMessageLevel)
            qCWarning(Log::app()) << "Note editor page:" << message << "line" << line;
    }
};

} // namespace

EngineEditorPage::EngineEditorPage(NoteEditor& editor)
    : m_profile(std::make_unique<QWebEngineProfile>()), m_guard(std::make_unique<EditorRequestGuard>()) {
    initEditorPageResource();
    m_profile->setUrlRequestInterceptor(m_guard.get());
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setSpellCheckEnabled(false);

    m_page = std::make_unique<EditorWebPage>(m_profile.get());
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    // Answers each permission request of the page with a denial. The page is also the context of
    // the connection, so the captured pointer is not used after the page has gone.
    connect(m_page.get(), &QWebEnginePage::featurePermissionRequested, m_page.get(),
            [page = m_page.get()](const QUrl& origin, QWebEnginePage::Feature feature) {
                page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });

    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    channelScript.open(QIODevice::ReadOnly);
    QWebEngineScriptCollection& scripts = m_page->scripts();
    // The host script constructs a QWebChannel as soon as it runs, so the channel script has to
    // have defined that class by then.
    scripts.insert(documentScript(QStringLiteral("brindlet-words"), NoteEditor::wordsScript()));
    scripts.insert(documentScript(QStringLiteral("qwebchannel"), QString::fromUtf8(channelScript.readAll())));
    scripts.insert(documentScript(QStringLiteral("brindlet-host"), QString::fromLatin1(hostScript)));

    m_bridge = new EditorBridge(this);
    m_channel = new QWebChannel(this);
    // The host script looks the object up as channel.objects.bridge, so the name must match. The
    // channel must also be set in the main world, where the injected scripts look for
    // qt.webChannelTransport.
    m_channel->registerObject(QStringLiteral("bridge"), m_bridge);
    m_page->setWebChannel(m_channel, QWebEngineScript::MainWorld);
    connect(m_bridge, &EditorBridge::posted, this, &EditorPage::received);
    connect(m_bridge, &EditorBridge::answered, this, &EngineEditorPage::answered);
    // The callbacks are failed before ended() goes out, so a listener that loads the page again
    // and makes new calls does not have those failed along with the old ones.
    connect(m_page.get(), &QWebEnginePage::renderProcessTerminated, this, [this] {
        failPending();
        emit ended();
    });

    m_view = new MarkdownWebView(editor);
    m_page->setBackgroundColor(Qt::transparent);
    m_view->setPage(m_page.get());
    // A new load may start at the engine's own zoom again.
    connect(m_page.get(), &QWebEnginePage::loadFinished, this, [this] { m_page->setZoomFactor(m_zoom); });
}

// The factor is kept as well as applied, because the loadFinished handler sets it again after each
// load.
void EngineEditorPage::setZoom(double factor) {
    m_zoom = factor;
    m_page->setZoomFactor(factor);
}

// The view shows the page and the page lives in the profile, so they go in that order; the profile
// follows with the members. If a parent widget has already deleted the view, the QPointer is null
// and the delete does nothing.
EngineEditorPage::~EngineEditorPage() {
    delete m_view.data();
    m_page.reset();
}

QUrl EngineEditorPage::pageURL() {
    return QUrl(QStringLiteral("qrc:/MarkdownEditor/index.html"));
}

void EngineEditorPage::loadPage() {
    failPending();
    // The note's caret is drawn over the page (MarkdownWebView); the engine's own stays hidden, but
    // it blinks as the desktop's setting says when the page loads, and each of its blinks made the
    // engine draw the whole view anew.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    // Set to 0 only around the start of the load and put back at once, so the application's other
    // text fields keep the desktop's blinking.
    hints->setCursorFlashTime(0);
    m_page->load(pageURL());
    hints->setCursorFlashTime(flashTime);
}

// Id 0 means that no answer is wanted: the host script sends none for it. Real ids start at 1 and
// are not used again after a reload, so a late answer from an earlier document cannot hit a newer
// call.
void EngineEditorPage::call(const QString& script, const QJsonObject& arguments, Answer answer) {
    int id = 0;
    if (answer) {
        id = ++m_nextID;
        m_pending.insert(id, std::move(answer));
    }
    // Values reach the page only as JSON, never inside the script's own text.
    const QString names = arguments.keys().join(QStringLiteral(", "));
    // The argument names become the parameters of an async function by destructuring, so each key
    // must be a valid JavaScript identifier. A first call with the script "return a" and the
    // arguments {"a":1} gives __brinHost.run(1, async ({a}) => { return a }, {"a":1}). The
    // placeholders are filled by one arg() call with several strings; chained calls would also
    // replace a "%1" that stands in the script or in a note's text.
    const QString source =
        travelsApart(arguments)
            ? QStringLiteral("__brinHost.fetch(%1, %2, async ({%3}) => { %4 });")
                  .arg(QString::number(m_bridge->hold(arguments)), QString::number(id), names, script)
            : QStringLiteral("__brinHost.run(%1, async ({%2}) => { %3 }, %4);")
                  .arg(QString::number(id), names, script, scriptLiteral(arguments));
    m_page->runJavaScript(source, QWebEngineScript::MainWorld);
}

// take() removes the entry, so a callback runs at most once and an unknown or already failed id is
// ignored. A failed call gives Undefined, while a script that returned nothing gives null, so the
// caller can tell the two apart.
void EngineEditorPage::answered(int id, bool ok, const QJsonValue& value) {
    const Answer answer = m_pending.take(id);
    if (answer)
        answer(ok ? value : QJsonValue(QJsonValue::Undefined));
}

// The map is emptied before the callbacks run: one of them may make a new call, which would
// otherwise change the hash during the loop. The order of the callbacks is that of the hash, not
// of the calls.
void EngineEditorPage::failPending() {
    m_bridge->dropHeld();
    const QHash<int, Answer> pending = std::exchange(m_pending, {});
    for (const Answer& answer : pending)
        answer(QJsonValue(QJsonValue::Undefined));
}

QWidget* EngineEditorPage::widget() {
    return m_view;
}

// hasFocus() follows the focus proxy, so this also holds when the engine's inner widget has the
// focus.
bool EngineEditorPage::hasKeyboard() const {
    return m_view && m_view->isActiveWindow() && m_view->hasFocus();
}

void EngineEditorPage::takeFocus() {
    if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
}

} // namespace brindlet
