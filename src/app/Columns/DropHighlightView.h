#pragma once

#include <QWidget>
#include <optional>

class QLabel;

namespace brindlet {

// The tinted frame with a label pill near the bottom that lies over a card while something is
// dragged over its column. Mouse events pass through it.
class DropHighlightView : public QWidget {
    Q_OBJECT

public:
    explicit DropHighlightView(QWidget* parent = nullptr);

    // Nothing: hidden.
    void show(const std::optional<QString>& label, bool refused);
    bool isRefused() const { return m_refused; }
    QString label() const;
    double cornerRadius = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutParts();
    QColor colour() const;

    bool m_refused = false;
    QRect m_pill;
    QLabel* m_label;
};

} // namespace brindlet
