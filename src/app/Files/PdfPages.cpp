/*
 * Loads the PDF module on first demand and hands later callers the same pages.
 */
#include "app/Files/PdfPages.h"

#include "app/System/Modules.h"

namespace brindlet {

PdfView::~PdfView() = default;

PdfPages::~PdfPages() = default;

const PdfPages* PdfPages::loaded() {
    // Initialised once, even under concurrent calls; a failed load is kept as nullptr and not
    // tried again.
    static const PdfPages* const pages = [] {
        using Entry = const PdfPages* (*)();
        const auto entry = reinterpret_cast<Entry>(
            moduleEntry(QStringLiteral(BRINDLET_PDF_MODULE_NAME), "brindletPdfPages"));
        return entry ? entry() : nullptr;
    }();
    return pages;
}

} // namespace brindlet
