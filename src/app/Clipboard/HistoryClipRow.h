#pragma once

#include "core/Clipboard/Clip.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QToolButton;

namespace brindlet {

// One clip in the history window's list: its kind symbol or swatch, up to five lines of text,
// its name, a detail line, a star and, on the chosen row, buttons that paste it another way.
// Rows are reused for other clips as the list scrolls; they hold the clip's id, never the clip.
class HistoryClipRow : public QWidget {
    Q_OBJECT

public:
    struct Action {
        QString id;
        QString title;
        QString help;
        friend bool operator==(const Action&, const Action&) = default;
    };

    static constexpr int maximumLines = 5;
    static constexpr int lineStep = 15;

    explicit HistoryClipRow(QWidget* parent = nullptr);

    void configure(const Clip& clip, const std::optional<QString>& listName, const QDateTime& now);
    const QString& clipID() const { return m_clipID; }
    // What the row shows as the clip's text.
    const QString& text() const { return m_text; }

    void setActions(const QList<Action>& actions);
    const QList<Action>& actions() const { return m_actions; }
    void setShowsActions(bool shows);
    bool showsActions() const { return m_showsActions; }
    void setFocusedAction(std::optional<int> position);
    std::optional<int> focusedAction() const { return m_focusedAction; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QList<QToolButton*> actionButtons() const { return m_actionButtons; }
    QToolButton* starButton() const { return m_star; }

    // The text a row shows for a clip.
    static QString shownText(const Clip& clip);
    // The height a row needs for the clip at the width.
    static int height(const Clip& clip, int width);
    // The accessibility label of a clip.
    static QString spokenLabel(const Clip& clip);
    static QFont textFont();

signals:
    void clicked(const QString& clipID);
    void actionClicked(const QString& clipID, const QString& actionID);
    void starClicked(const QString& clipID);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeChildren();
    int textLeft() const;
    int actionsEdge() const;

    QString m_clipID;
    QString m_text;
    QString m_detail;
    QString m_name;
    ClipKind m_kind = ClipKind::text;
    QString m_symbol;
    QIcon m_icon;
    bool m_concealed = false;
    bool m_kept = false;
    std::optional<QColor> m_swatch;
    QList<Action> m_actions;
    QList<QToolButton*> m_actionButtons;
    QToolButton* m_star;
    bool m_showsActions = false;
    bool m_selected = false;
    std::optional<int> m_focusedAction;
};

} // namespace brindlet
