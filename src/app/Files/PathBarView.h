#pragma once

#include "app/Files/FilesPathSegment.h"

#include <QList>
#include <QWidget>

class QLabel;
class QToolButton;

namespace brindlet {

class FillView;

// The path from the tab's root to the folder shown, one button per folder; a click on an earlier
// one goes there. Object name "files.pathBar"; each button "path." + its title.
class PathBarView : public QWidget {
    Q_OBJECT

public:
    explicit PathBarView(QWidget* parent = nullptr);

    void setSegments(const QList<FilesPathSegment>& segments);
    const QList<FilesPathSegment>& segments() const { return m_segments; }
    const QList<QToolButton*>& buttons() const { return m_buttons; }

    // The buttons' widths for their natural widths in a room; earlier ones give way first.
    static QList<int> widths(const QList<int>& naturals, int room);
    // The index of the segment at x: the first button whose right edge lies beyond it.
    int segmentAt(int x) const;

    // The segment a drag would drop into (-1 for none), drawn stronger while `flash` is on as
    // spring loading is about to open it.
    void setDropTarget(int index, bool flash);
    int dropIndex() const { return m_dropIndex; }
    bool flashes() const { return m_flash; }

signals:
    // An earlier segment was clicked.
    void navigateRequested(const QString& folder);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void relayout();

    QList<FilesPathSegment> m_segments;
    QList<QToolButton*> m_buttons;
    QList<QLabel*> m_separators;
    FillView* m_divider;
    int m_dropIndex = -1;
    bool m_flash = false;
};

} // namespace brindlet
