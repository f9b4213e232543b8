#pragma once

#include <QFont>
#include <QList>
#include <QWidget>
#include <optional>

namespace brindlet {

struct AdaptiveColor;

// Rounded bars drawn in place of hidden text, one per line the text would take.
class RedactionBars : public QWidget {
    Q_OBJECT

public:
    static AdaptiveColor barColor();
    static AdaptiveColor linkColor();

    explicit RedactionBars(QWidget* parent = nullptr);

    // Measures the text as it wraps at the current width, at most `maximumLines` lines. The same
    // text at the same width is not measured again.
    void show(const QString& text, const QFont& font, int maximumLines);
    bool isLink() const { return m_isLink; }
    void setLink(bool link);

    const QList<double>& lines() const { return m_lines; }
    double lineHeight() const { return m_lineHeight; }
    double barHeight() const { return m_barHeight; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isLink = false;
    QList<double> m_lines;
    double m_lineHeight = 15;
    double m_barHeight = 9;
    std::optional<std::pair<QString, int>> m_measured;
};

} // namespace brindlet
