#pragma once

#include "app/Kit/Settings/SettingsButton.h"

#include <QStringList>

namespace brindlet {

// A pop-up choice among titled options: a plain button showing the chosen title and a small
// chevron; a press pops a menu at least as wide as the button with the choice checked and placed
// over it.
class SettingsMenuButton : public SettingsButton {
    Q_OBJECT

public:
    // `name` names the choice for accessibility.
    SettingsMenuButton(const QStringList& titles, const QString& name, QWidget* parent = nullptr);

    // -1 when the value matches no option: an empty title, nothing checked.
    int current() const { return m_current; }
    void setCurrent(int index);
    const QStringList& titles() const { return m_titles; }

    QSize sizeHint() const override;

signals:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showMenu();

    QStringList m_titles;
    int m_current = -1;
};

} // namespace brindlet
