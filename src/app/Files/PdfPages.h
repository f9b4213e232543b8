#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace brindlet {

// A document's pages, one below the other, as wide as the view.
class PdfView : public QWidget {
public:
    using QWidget::QWidget;
    ~PdfView() override;
    // False when the file is no PDF with a page; the view is then empty.
    virtual bool openDocument(const QString& path) = 0;
    virtual void closeDocument() = 0;
};

// What previews and thumbnails need of PDF documents, from a module that is loaded when the first
// one is shown: Qt's PDF libraries then cost a start nothing.
class PdfPages {
public:
    virtual ~PdfPages();
    // The first page at the size `fit` gives for its size in points; null when the file is no PDF
    // with a page. Any thread.
    virtual QImage firstPage(const QString& path, const std::function<QSize(QSize)>& fit) const = 0;
    virtual PdfView* makeView(QWidget* parent) const = 0;

    // The module's pages, loaded now if they are not, from any thread; nullptr (logged) when the
    // module cannot be loaded.
    static const PdfPages* loaded();
};

} // namespace brindlet
