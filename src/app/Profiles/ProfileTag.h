#pragma once

#include <QWidget>

namespace brindlet {

// A small capsule of text in a profile's row: strong (white on the accent) only for "In use".
class ProfileTag : public QWidget {
    Q_OBJECT

public:
    ProfileTag(const QString& text, bool strong, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    bool isStrong() const { return m_strong; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    bool m_strong;
};

} // namespace brindlet
