#pragma once

#include "core/Clipboard/Clip.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brindlet {

class ClipDetailView;
class ClipListView;
class ClipboardController;
class ClipboardService;

// The clipboard column's body: the search field, the clip list, a state text, the save-problem
// banner and the detail view of the newest clip, laid out by hand.
class ClipboardColumnView : public QWidget {
    Q_OBJECT

public:
    explicit ClipboardColumnView(QWidget* parent = nullptr);

    void setController(ClipboardController* controller);

    QLineEdit* searchField() const { return m_searchField; }
    ClipListView* listView() const { return m_listView; }
    ClipDetailView* detailView() const { return m_detailView; }
    QLabel* stateLabel() const { return m_stateLabel; }
    QPushButton* saveWarning() const { return m_saveWarning; }

    // `detail`, when given, shows on a second line with `path` for its %1, the path cut at its
    // start when the line is too wide (the file's name stays whole).
    void showSaveWarning(const QString& title, const QString& tooltip, const QString& detail = {},
                         const QString& path = {});
    void hideSaveWarning();
    void setStateText(const std::optional<QString>& text);
    void showDetail(const std::optional<Clip>& clip, ClipboardService& service);
    void layoutNow();
    void retrySave();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<ClipboardController> m_controller;
    QLineEdit* m_searchField;
    ClipListView* m_listView;
    QLabel* m_stateLabel;
    ClipDetailView* m_detailView;
    QPushButton* m_saveWarning;
    QString m_warningTitle;
    QString m_warningDetail;
    QString m_warningPath;
};

} // namespace brindlet
