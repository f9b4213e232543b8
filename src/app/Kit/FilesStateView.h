#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace brindlet {

// The message over an empty, unmatched or missing list: a symbol, a title, a detail line and,
// for a missing folder, Locate and remove buttons (or a ⋯ menu with both where they do not fit).
// Knows nothing of files; clicks outside its buttons reach the views beneath. Object name
// "files.state".
class FilesStateView : public QWidget {
    Q_OBJECT

public:
    // What the layout measures of the texts and buttons.
    struct Measures {
        int titleHeight = 16;
        int detailHeight = 0;
        int locateWidth = 0;
        int removeWidth = 0;
        int titleLineWidth = 0; // the title on one line, rounded up
    };
    // Frames of the subviews; an empty optional frame is hidden.
    struct Arrangement {
        std::optional<QRect> symbol, title, detail, locate, remove, more;
    };

    explicit FilesStateView(QWidget* parent = nullptr);

    void showEmpty(const QString& message, bool noMatches);
    void showMissing(const QString& path, const QString& removeTitle);

    // A readable form of a folder path: "~/…" inside the home folder, the own-folder text inside
    // our data folder.
    static QString friendly(const QString& path);
    static QString friendly(const QString& path, const QString& home, const QString& dataFolder);

    // The layout for a view of that size; titleFits says whether the title's widest word fits a
    // width.
    static Arrangement arrange(const Measures& measures, int width, int height, bool offersButtons,
                               const std::function<bool(int)>& titleFits);

    bool offersButtons() const { return m_offersButtons; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* detailLabel() const { return m_detail; }
    QPushButton* locateButton() const { return m_locate; }
    QPushButton* removeButton() const { return m_remove; }
    QToolButton* moreButton() const { return m_more; }
    QLabel* symbolView() const { return m_symbol; }
    QString symbolName() const { return m_symbolName; }

    // The menu of both choices, as the ⋯ button opens it. Caller owns it.
    std::unique_ptr<QMenu> moreMenu();

signals:
    void locateRequested();
    void removeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The view beneath the state view at one of its points: the one its clicks are for.
    QWidget* beneath(const QPoint& at);
    // Hands a click, a move of a press or a context-menu request on the state view (not on its
    // buttons) to the view beneath.
    bool passThrough(QEvent* event);
    void setSymbol(const QString& name);
    Measures measure() const;
    void relayout();
    void showMoreMenu();

    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_detail;
    QPushButton* m_locate;
    QPushButton* m_remove;
    QToolButton* m_more;
    QString m_symbolName;
    bool m_offersButtons = false;
    QPointer<QWidget> m_pressedBeneath; // takes the moves and the release of a press passed on
};

} // namespace brindlet
