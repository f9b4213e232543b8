#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <utility>

class QLabel;

namespace brindlet {

// A rounded, faintly shaded group of the event form: a stack of rows with hairlines between
// them. The form owns the rows' widgets; the group places them through each row's `place`.
class FormGroupView : public QWidget {
    Q_OBJECT

public:
    struct Row {
        int height = 0;
        bool line = true; // a hairline over this row's top edge (never over the first row)
        std::function<void(const QRect&)> place;
    };

    explicit FormGroupView(QWidget* parent = nullptr);

    // A row label: 13 pt, cut at the end.
    static QLabel* label(const QString& text, QWidget* parent);
    // The usual row: the label at the left, the widgets (with the widths they want) packed
    // against the right edge; only the leftmost widget gives way when room runs short.
    static Row row(QLabel* label, const QList<std::pair<QWidget*, int>>& views, int height, bool line = true);
    // The rows' total height; unless measuring, also shows the hairlines and places every row.
    int arrange(const QList<Row>& rows, int width, bool measuring);

    // The hairlines in use, for tests.
    QList<QRect> lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QRect> m_lines; // made so far; the first m_used are shown
    int m_used = 0;
};

} // namespace brindlet
