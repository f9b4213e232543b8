#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;

namespace brindlet {

class FillView;

// The body of a page column: the web view of its selected page, a loading bar along the top and a
// load error in place of the page. The page manager owns the web view; this view only hosts it and
// gives it back when it goes. Object name "page", the error "page.error". Main thread only.
class PageColumnView : public QWidget {
    Q_OBJECT

public:
    static constexpr double barHeight = 2;
    static constexpr double shortestBar = 0.05; // of the width, as soon as loading starts

    explicit PageColumnView(QWidget* parent = nullptr);
    ~PageColumnView() override;

    // `progress` from 0 to 1 while loading, else none.
    void show(QWidget* webView, std::optional<double> progress, const std::optional<QString>& error);

    // Whether the view sits in a shown window (the panel or a floating column).
    bool isInWindow() const;
    QWidget* webView() const { return m_webView; }
    FillView* progressBar() const { return m_progress; }
    QLabel* errorLabel() const { return m_error; }

    // The bar's width for a loading fraction in a view of that width.
    static int barWidth(double progress, double width);

signals:
    // The view came into a window or left one.
    void windowChanged();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_webView;
    FillView* m_progress;
    QLabel* m_error;
    double m_progressValue = 0;
    bool m_wasInWindow = false;
};

} // namespace brindlet
