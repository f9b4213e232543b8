#pragma once

#include "app/Kit/PressDrag.h"

#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace brindlet {

struct Profile;

// A profile's round badge in the sidebar: its initials, or its position number while the
// numbers show; filled in the chosen colour when the profile is in use. Main thread only.
class ProfileButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit ProfileButton(QWidget* parent = nullptr);

    std::optional<QString> profileID;
    QColor chosenColor;
    // The right-click menu.
    std::function<std::unique_ptr<QMenu>()> menuProvider;
    bool isActive() const { return m_active; }

    void configure(const Profile& profile, bool isActive, std::optional<int> number);

    void setDragHandler(SidebarDragHandler handler) { m_press.handler = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool m_active = false;
    PressDrag m_press;
};

} // namespace brindlet
