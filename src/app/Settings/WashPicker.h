#pragma once

#include "core/Look/ColourWash.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

namespace brindlet {

// One round swatch of a colour wash; "no colour" is the window's background crossed by a line.
class WashSwatch : public QAbstractButton {
    Q_OBJECT

public:
    WashSwatch(ColourWash wash, QWidget* parent = nullptr);

    ColourWash wash() const { return m_wash; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColourWash m_wash;
    bool m_selected = false;
};

// The row of colour swatches, one per wash in their order; the chosen one wears the accent ring.
class WashPicker : public QWidget {
    Q_OBJECT

public:
    explicit WashPicker(QWidget* parent = nullptr);

    void setSelection(ColourWash wash);
    const QList<WashSwatch*>& swatches() const { return m_swatches; }

    // The wash's name for people.
    static QString title(ColourWash wash);

signals:
    void chosen(ColourWash wash);

private:
    QList<WashSwatch*> m_swatches;
};

} // namespace brindlet
