#include "app/Files/PdfPages.h"

#include "app/System/ModulePath.h"
#include "core/Log.h"

#include <QLibrary>

namespace brindlet {

PdfView::~PdfView() = default;

PdfPages::~PdfPages() = default;

const PdfPages* PdfPages::loaded() {
    static const PdfPages* const pages = []() -> const PdfPages* {
        QLibrary module(modulePath(QStringLiteral(BRINDLET_PDF_MODULE_NAME)));
        // A missing symbol fails the load with its name rather than the process later; the
        // module stays, as its pages are kept.
        module.setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
        using Entry = const PdfPages* (*)();
        const auto entry = reinterpret_cast<Entry>(module.resolve("brindletPdfPages"));
        if (!entry) {
            qCCritical(Log::app()).noquote() << "The PDF module cannot be loaded:" << module.errorString();
            return nullptr;
        }
        return entry();
    }();
    return pages;
}

} // namespace brindlet
