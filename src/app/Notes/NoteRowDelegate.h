#pragma once

#include <QHash>
#include <QStyledItemDelegate>

namespace brindlet {

class NotesListModel;

// Draws a row of the notes list: the rounded selection in the wash's pastel, the title, the date
// on the right, the preview lines and the favourite star (shown for favourites, and for other
// notes while the pointer is over the row, in the date's place). Search marks are drawn behind
// their text.
class NoteRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    NoteRowDelegate(const NotesListModel& model, QObject* parent = nullptr);

    // 8 + T + 8 without preview, else 8 + T + 2 + L × lines + 8, with T = round(17 s) and
    // L = round(14 s).
    static int rowHeight(int previewLines, double scale);
    // The star's square in a row's rectangle.
    static QRect starRect(const QRect& row, double scale);
    // What the star does when clicked.
    static QString starTip(bool isFavorite);

    int previewLines = 2;
    // While a favourite is dragged: its row is not drawn (its picture floats instead), a row
    // drawn for the picture has a card behind it, and rows sliding aside are drawn this far
    // from their place, by file name.
    QString hidden;
    QString lifted;
    QHash<QString, double> offsets;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    // The star of a row was clicked: the note's file name.
    void starClicked(const QString& name);

private:
    const NotesListModel& m_model;
};

} // namespace brindlet
