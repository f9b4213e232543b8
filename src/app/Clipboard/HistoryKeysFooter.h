#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace brindlet {

class FillView;

// The bottom line of the history window: which keys do what, in small key caps. Hints that do
// not fit are dropped, least needed first.
class HistoryKeysFooter : public QWidget {
    Q_OBJECT

public:
    struct Part {
        QString key;
        QString action;
        friend bool operator==(const Part&, const Part&) = default;
    };

    explicit HistoryKeysFooter(QWidget* parent = nullptr);

    // `canPaste`: a paste into the window in front can happen; `canAsk`: there is a paste driver.
    void update(bool lettingGoPastes, bool canPaste, bool canAsk);
    const QList<Part>& parts() const { return m_parts; }

    // The positions of the parts that fit in `width`, for parts of these widths.
    static QList<qsizetype> fitting(const QList<Part>& parts, const QList<double>& widths, double width);
    // The space between parts and the first part's x for the parts kept.
    static double gap(const QList<double>& keptWidths, double width);
    static double firstX(const QList<double>& keptWidths, double gap, double width);
    // The parts drawn at the footer's current width.
    QList<Part> shownParts() const;

    static QString escapeKey();
    static QString optionsKey();
    static QString listsKey();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<double> partWidths(const QList<Part>& parts) const;

    FillView* m_divider;
    QList<Part> m_parts;
};

} // namespace brindlet
