#pragma once

#include "app/Look/MadeAnewAtTextSize.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

namespace brindlet {

class FillView;
class HistoryTabButton;

// The pill-shaped strip of the history window's lists: History, Favorites and the user's own.
class HistoryTabs : public QWidget, public MadeAnewAtTextSize {
    Q_OBJECT

public:
    struct Tab {
        std::optional<QString> id; // none for History
        QString title;
        int count = 0;
        friend bool operator==(const Tab&, const Tab&) = default;
    };

    explicit HistoryTabs(QWidget* parent = nullptr);

    double maximumWidth = 450;

    void show(const QList<Tab>& tabs, const std::optional<QString>& selected);
    const QList<Tab>& tabs() const { return m_tabs; }
    const QList<HistoryTabButton*>& buttons() const { return m_buttons; }
    // Counts for all tabs or for none, whichever fits.
    void fit();
    // After fitting: each button's width.
    QList<int> buttonWidths() const;
    QSize fittingSize();

    // Natural widths cut to an equal share of the room when together they are too wide; a
    // narrower tab keeps its own width.
    static QList<int> sharedWidths(const QList<int>& natural, double maximumWidth);

    // The titles take other widths at the new size: counts shown or not, and the strip's size.
    void makeAnew() override;

signals:
    // The strip needs another size: the window places it again.
    void fittingSizeChanged();
    // A tab was clicked, also the tab already chosen: its id.
    void tabClicked(const std::optional<QString>& id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButtons();

    FillView* m_track;
    QList<Tab> m_tabs;
    QList<HistoryTabButton*> m_buttons;
};

} // namespace brindlet
