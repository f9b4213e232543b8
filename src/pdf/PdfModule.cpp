// The PDF module: Qt's PDF document and view behind the application's PdfPages.
#include "app/Files/PdfPages.h"

#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>

namespace brindlet {

namespace {

// A page view whose document and page widget are both children of this widget, so they live
// exactly as long as it does.
class DocumentView final : public PdfView {
public:
    explicit DocumentView(QWidget* parent)
        : PdfView(parent), m_document(new QPdfDocument(this)), m_pages(new QPdfView(this)) {
        m_pages->setDocument(m_document);
        m_pages->setPageMode(QPdfView::PageMode::MultiPage);
        m_pages->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        // With no focus policy of its own, the page widget does not take keyboard focus by click
        // or tab.
        m_pages->setFocusPolicy(Qt::NoFocus);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_pages);
    }

    // A file that loads but has no pages counts as a failure. On failure the document is closed,
    // so the view shows nothing rather than a remainder.
    bool openDocument(const QString& path) override {
        if (m_document->load(path) == QPdfDocument::Error::None && m_document->pageCount() > 0)
            return true;
        m_document->close();
        return false;
    }

    void closeDocument() override { m_document->close(); }

private:
    QPdfDocument* m_document;
    QPdfView* m_pages;
};

class QtPdfPages final : public PdfPages {
public:
    // Renders through a document of its own, so an open view is not disturbed. `fit` receives the
    // first page's size in points, rounded to whole numbers, and answers with the pixel size to
    // render. An empty answer gives a null image, as does a file that fails to load.
    QImage firstPage(const QString& path, const std::function<QSize(QSize)>& fit) const override {
        QPdfDocument document;
        if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
            return {};
        const QSize size = fit(document.pagePointSize(0).toSize());
        return size.isEmpty() ? QImage() : document.render(0, size);
    }

    PdfView* makeView(QWidget* parent) const override { return new DocumentView(parent); }
};

} // namespace

} // namespace brindlet

// The module's entry, which the application looks up by name when it loads the module.
extern "C" Q_DECL_EXPORT const brindlet::PdfPages* brindletPdfPages() {
    // One stateless instance serves the whole process; the caller gets a pointer it must not
    // delete.
    static const brindlet::QtPdfPages pages;
    return &pages;
}
