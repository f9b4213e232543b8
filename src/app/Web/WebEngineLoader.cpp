#include "app/Web/WebEngineLoader.h"

#include "app/System/Modules.h"
#include "app/Web/WebEngine.h"
#include "core/Log.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QThread>
#include <unistd.h>
#include <utility>

QT_BEGIN_NAMESPACE
// QtGui's own setter of the context that every later context shares with (exported for the web
// engine, which calls it too).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace brindlet {

namespace {

QPluginLoader* loader = nullptr;
WebEngine* loaded = nullptr;

void deleteShareContext() {
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    qt_gl_set_global_share_context(nullptr);
    delete context;
}

// The web engine looks, as its library loads, for a GL context shared with the one its views are
// composed in, and warns without one (the module has them composed in software, with no GL at all
// in the engine). Qt makes that shared context inside QApplication's constructor when
// Qt::AA_ShareOpenGLContexts is set before it, and the engine's start-up hook sets it when its
// library is linked in: either way the GL driver is loaded at start. We make the context here
// instead, just before the module maps QtWebEngine, which is safe with Qt 6.4 because
// - this runs on the main thread after QApplication exists, as QOpenGLContext::create() needs;
// - no GL context, QOpenGLWidget or QQuickWidget exists before the first web view, so none was made
//   without sharing: every widget window until now draws with the raster backing store;
// - the engine's hook, run when its library loads into a running application, only checks that a
//   global share context exists (it warns otherwise) and its context set-up reads it later;
// - Qt::AA_ShareOpenGLContexts is set with it, as QOpenGLWidget and QQuickWidget test the flag when
//   they move between windows, and Qt reads the flag only when contexts are made, not at start.
// A context that cannot be made (no GL at all) leaves the engine to fall back on software output.
void makeShareContext() {
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext;
    if (!context->create()) {
        qCWarning(Log::app()) << "No shared GL context for the web engine";
        delete context;
        return;
    }
    qt_gl_set_global_share_context(context);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qAddPostRoutine(deleteShareContext);
}

// The engine's sandbox cannot start for root, and the engine then ends the whole process. Only the
// user may turn the sandbox off, with the switches Qt documents for it.
bool sandboxRefusesUs() {
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return false;
    return !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(u' ').contains(u"--no-sandbox");
}

} // namespace

QString WebEngineLoader::unavailableReason() {
    if (!sandboxRefusesUs())
        return {};
    return QCoreApplication::translate(
        "WebEngineLoader", "Web views are off: Brindlet runs as root, where the web engine cannot start "
                           "its sandbox. Run Brindlet as your own user to see them.");
}

QString WebEngineLoader::modulePath() {
    return brindlet::modulePath(QStringLiteral(BRINDLET_WEB_MODULE_NAME));
}

bool WebEngineLoader::isLoaded() {
    return loaded;
}

WebEngine* WebEngineLoader::engine() {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (loaded || loader)
        return loaded;
    static bool refusalLogged = false;
    if (sandboxRefusesUs()) {
        if (!std::exchange(refusalLogged, true))
            qCCritical(Log::app()) << "No web views: running as root, where the web engine's sandbox "
                                      "cannot start (QTWEBENGINE_DISABLE_SANDBOX is not set)";
        return nullptr;
    }
    makeShareContext();
    loader = new QPluginLoader(modulePath());
    // A missing symbol fails the load with its name rather than the process later; the engine is
    // never unloaded.
    loader->setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
    QObject* instance = loader->instance();
    loaded = qobject_cast<WebEngine*>(instance);
    if (!loaded)
        qCCritical(Log::app()).noquote() << "The web module cannot be loaded:" << loader->errorString();
    else
        qCInfo(Log::app()) << "Web engine loaded";
    return loaded;
}

} // namespace brindlet
