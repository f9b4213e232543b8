#pragma once

#include "app/Clipboard/ClipRowAction.h"
#include "core/Clipboard/ClipKind.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QToolButton;

namespace brindlet {

class ClipActionButton;
class ClipboardService;
class FillView;
class RedactionBars;
struct Clip;

// One clip in a list: kind symbol or thumbnail or swatch, a few lines of text, a name tag, a
// detail line, the star and, under the pointer, the action buttons. Holds the clip's id only and
// tells its owner what the user did by signals.
class ClipRowView : public QWidget {
    Q_OBJECT

public:
    explicit ClipRowView(QWidget* parent = nullptr);

    // Shows a clip; `now` dates its detail line.
    void configure(const Clip& clip, bool hides, ClipboardService& service, const QDateTime& now);
    // Dates the detail line of the clip shown anew, leaving the rest of the row as it is.
    void refreshDate(const Clip& clip, const QDateTime& now);
    // Shows "Copied" for 1.2 s.
    void flash();

    int maximumLines() const { return m_maximumLines; }
    void setMaximumLines(int lines);
    const QList<ClipRowAction>& hoverActions() const { return m_hoverActions; }
    void setHoverActions(const QList<ClipRowAction>& actions);
    bool showsActions() const { return m_showsActions; }
    void setShowsActions(bool shows);
    std::optional<int> focusedAction() const { return m_focusedAction; }
    void setFocusedAction(std::optional<int> index);
    // With it set, a press goes to pressed() for the owner to follow; else it is a click.
    void setTakesPresses(bool takes) { m_takesPresses = takes; }

    std::optional<QString> clipID() const { return m_clipID; }
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);
    // Hovered when the pointer is over the visible part of the row (after the list scrolled).
    void followPointer();
    bool isMasked() const;

    QLabel* textLabel() const { return m_textLabel; }
    QLabel* detailLabel() const { return m_detailLabel; }
    QLabel* nameTag() const { return m_nameTag; }
    QLabel* thumbnail() const { return m_thumbnail; }
    FillView* swatch() const { return m_swatch; }
    FillView* pictureCover() const { return m_pictureCover; }
    RedactionBars* bars() const { return m_bars; }
    QToolButton* starButton() const { return m_starButton; }
    QLabel* copiedLabel() const { return m_copiedLabel; }
    const QList<ClipActionButton*>& actionButtons() const { return m_actionButtons; }

    // The height a row needs for a clip at a width (the history window; the column's rows are fixed).
    static double heightFor(const Clip& clip, double width, int maximumLines);
    // A row's height judged from the length of its clip's text alone, without laying it out: for
    // rows not in view yet, whose exact height is measured when they come into view.
    class HeightEstimate {
    public:
        HeightEstimate(double width, int maximumLines);
        double operator()(const Clip& clip) const;

    private:
        int m_maximumLines;
        double m_textWidth;
        double m_characterWidth;
        double m_lineSpacing;
        double m_lineHeight;
        double m_smallest;
    };
    // "Just now", "12 min ago", else the friendly date.
    static QString relativeDate(const QDateTime& date, const QDateTime& now);
    static QString detailText(const Clip& clip, const QDateTime& now);
    static QString accessibilityLabel(const Clip& clip);
    // The row's text for a clip: its preview's start, or the concealed placeholder.
    static QString shownText(const Clip& clip);
    // Text as the row shows it in at most `maximumLines` lines of a width: wrapped at words (else
    // anywhere), the last line cut at its tail with "…" when more follows.
    struct FittedText {
        QString text; // the lines, joined by line feeds
        int lines = 0;
    };
    static FittedText fittedText(const QString& text, const QFont& font, double width, int maximumLines);

signals:
    void clicked(const QString& id);
    // Only with setTakesPresses(true); `position` is in global coordinates.
    void pressed(const QString& id, const QPointF& position, Qt::KeyboardModifiers modifiers);
    void starClicked(const QString& id);
    void actionClicked(const QString& id, const QString& actionID);
    void menuRequested(const QString& id, const QPoint& globalPosition);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    void changeEvent(QEvent* event) override;

private:
    void applyState();
    void applyColors();
    void makeActionButtons();
    void layoutRow();
    void showThumbnail(const Clip& clip, ClipboardService& service);
    void setSymbol(const QString& name);
    double measuredTextHeight(int width);
    // With the clip's preview made once by the caller.
    static QString shownText(const Clip& clip, const QString& preview);
    static QString accessibilityLabel(const Clip& clip, const QString& preview);

    struct Measured {
        QString text;
        int width = 0;
        int lines = 0;
        QFont font;
        double height = 0;
        int shown = 1;  // lines the height holds
        QString fitted; // the text cut to them
    };

    int m_maximumLines = 2;
    QList<ClipRowAction> m_hoverActions;
    QList<ClipActionButton*> m_actionButtons;
    bool m_showsActions = false;
    std::optional<int> m_focusedAction;
    bool m_takesPresses = false;
    std::optional<QString> m_clipID;
    QString m_text; // the row's whole text, before it is fitted to the lines
    QWidget* m_content;
    RedactionBars* m_bars;
    FillView* m_pictureCover;
    ClipKind m_kind = ClipKind::text;
    QLabel* m_thumbnail;
    QString m_symbol; // the kind's symbol the thumbnail shows; empty for a picture
    FillView* m_swatch;
    QLabel* m_textLabel;
    QLabel* m_detailLabel;
    QLabel* m_nameTag;
    QToolButton* m_starButton;
    QLabel* m_copiedLabel;
    FillView* m_hoverBackground;
    bool m_hovered = false;
    bool m_hides = false;
    bool m_isConcealed = false;
    bool m_isKept = false;
    std::optional<QString> m_keptListName;
    QString m_starKey;
    std::optional<Measured> m_measured;
};

} // namespace brindlet
