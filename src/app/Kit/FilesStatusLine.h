#pragma once

#include <QWidget>
#include <functional>

class QLabel;

namespace brindlet {

class FillView;

// A floating card with a status text and, while busy, a spinner. A click on an error asks for it
// to go (dismissRequested). Knows nothing of files; the label's object name is "files.status".
class FilesStatusLine : public QWidget {
    Q_OBJECT

public:
    explicit FilesStatusLine(QWidget* parent = nullptr);

    void configure(const QString& text, bool isError, bool busy);
    // The height the line needs at a width: 24 to 54.
    int fittingHeight(int width) const;

    bool isError() const { return m_isError; }
    bool isBusy() const { return m_busy; }
    QLabel* label() const { return m_label; }
    QWidget* spinner() const;

signals:
    void dismissRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int labelHeight(int width) const;

    FillView* m_background;
    QWidget* m_spinner;
    QLabel* m_label;
    bool m_isError = false;
    bool m_busy = false;
};

} // namespace brindlet
