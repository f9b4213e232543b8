#pragma once

#include "app/Kit/Settings/SettingsPane.h"

#include <QAbstractButton>

namespace brindlet {

// One pane in the settings sidebar: its symbol tile and, unless compact, its title.
class SettingsSidebarRow : public QAbstractButton {
    Q_OBJECT

public:
    SettingsSidebarRow(const SettingsPane& pane, bool compact, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;
    // The title as the row draws it: elided only where the row is narrower than the title; none
    // when compact.
    QString shownTitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QFont titleFont() const;
    QRect titleRect() const;

    QString m_title;
    QString m_symbol;
    QColor m_tint;
    bool m_compact;
    bool m_selected = false;
    bool m_hovered = false;
    // Only focus the keyboard moved here shows its frame, and only until another row is chosen: the
    // first row takes the focus when the window opens (by the window manager, as if by Tab), and a
    // frame there would look like a second choice beside the selected row.
    bool m_keyboardFocus = false;
};

} // namespace brindlet
