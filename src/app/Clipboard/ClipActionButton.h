#pragma once

#include "app/Clipboard/ClipRowAction.h"

#include <QPushButton>

namespace brindlet {

// The button of one clip row action: its title, then a quieter key hint; an accent look while it
// has the keyboard focus in the history window.
class ClipActionButton : public QPushButton {
    Q_OBJECT

public:
    static constexpr auto idPrefix = "clipboard.clip.action.";

    explicit ClipActionButton(const ClipRowAction& action, QWidget* parent = nullptr);

    // The titles of the buttons that put rich text back without or with its formatting, in the
    // column and in the history window alike.
    static QString plainTitle();
    static QString formattedTitle();

    const ClipRowAction& rowAction() const { return m_action; }
    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);
    QSize sizeHint() const override;
    // The title and key hint as drawn, for tests.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    QFont keysFont() const;

    ClipRowAction m_action;
    bool m_focused = false;
};

} // namespace brindlet
