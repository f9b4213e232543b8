// The floor for any Qt application that shows a web view: a bare QWebEngineView with the note
// editor's page and the same 100 KB note that bench_start shows, and the memory of the process
// with its web-engine processes once the note is painted. Compare with `bench_start --prewarmed`.
#include "BenchSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonValue>
#include <QWebEngineView>
#include <cstdio>
#include <functional>
#include <unistd.h>

int main(int argc, char** argv) {
    Q_INIT_RESOURCE(MarkdownEditor);
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QWebEngineView view;
    view.resize(800, 900);
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool ok) { loaded = ok; });
    view.load(QUrl(QStringLiteral("qrc:/MarkdownEditor/index.html")));
    view.show();
    if (!bench::waitFor([&] { return loaded; }))
        return 1;
    const QByteArray text = QJsonDocument::fromVariant(QVariantList{bench::hundredKilobyteNote()}).toJson();
    bool painted = false;
    view.page()->runJavaScript(
        QStringLiteral("brin.load(%1[0], {doc: 1}); new Promise(r => requestAnimationFrame(() => "
                       "requestAnimationFrame(() => r(1))))")
            .arg(QString::fromUtf8(text)),
        [&](const QVariant&) { painted = true; });
    if (!bench::waitFor([&] { return painted; }))
        return 1;
    // The page's own work settles, as the editor's does before bench_start measures.
    bench::waitFor([] { return false; }, 2000);
    bench::report("bare QWebEngineView with the note painted");
    return 0;
}
