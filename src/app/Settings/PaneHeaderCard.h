#pragma once

#include "app/Kit/Settings/SettingsPane.h"

#include <QWidget>

namespace brindlet {

// The card at the top of every pane: the pane's tile, title and summary.
class PaneHeaderCard : public QWidget {
    Q_OBJECT

public:
    explicit PaneHeaderCard(const SettingsPane& pane, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_tint;
    QString m_symbol;
};

} // namespace brindlet
