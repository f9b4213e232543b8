#pragma once

#include <QWidget>

namespace brindlet {

// The hairline between two rows of a settings card.
class GroupDivider : public QWidget {
    Q_OBJECT

public:
    explicit GroupDivider(QWidget* parent = nullptr);

    // The hairline's colour, also for lists that draw their own.
    static QColor colour(const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace brindlet
