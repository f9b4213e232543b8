#pragma once

#include <QAbstractButton>

namespace brindlet {

// A full-width button with a chevron, a title and, while closed, a one-line summary: it opens and
// closes something its owner shows elsewhere (the owner keeps the state through `toggled`).
class DisclosureButton : public QAbstractButton {
    Q_OBJECT

public:
    DisclosureButton(const QString& title, const QString& summary = {}, QWidget* parent = nullptr);

    void setSummary(const QString& summary);
    QSize sizeHint() const override;
    // The summary as drawn, cut to fit; empty while open.
    QString shownSummary() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_summary;
};

} // namespace brindlet
