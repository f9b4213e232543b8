#pragma once

#include "core/Clipboard/Clip.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace brindlet {

class ClipboardService;
class FillView;

// One clip in full over the column: its text, picture or colour, a one-line note about it and,
// for texts and links, Edit, Save and Discard.
class ClipDetailView : public QWidget {
    Q_OBJECT

public:
    // Longer texts show their start only; longer ones still cannot be edited here.
    static constexpr qsizetype shownLimit = 200'000;
    static constexpr qsizetype editLimit = 100'000;

    explicit ClipDetailView(QWidget* parent = nullptr);

    void show(ClipboardService& service, const Clip& clip);

    const std::optional<Clip>& clip() const { return m_clip; }
    bool isEditing() const { return m_editing; }
    const QStringList& noteParts() const { return m_noteParts; }
    QPlainTextEdit* textView() const { return m_textView; }
    QLabel* imageView() const { return m_imageView; }
    FillView* swatch() const { return m_swatch; }
    QLabel* note() const { return m_note; }
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* discardButton() const { return m_discardButton; }

    void editClicked();
    void saveClicked();
    void discardClicked();

signals:
    // Save was clicked with the edited text.
    void saveRequested(const QString& id, const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutDetail();
    void setPicture(const std::optional<QImage>& image);

    FillView* m_background;
    QPlainTextEdit* m_textView;
    QLabel* m_imageView;
    FillView* m_swatch;
    QLabel* m_note;
    QStringList m_noteParts;
    QPushButton* m_editButton;
    QPushButton* m_saveButton;
    QPushButton* m_discardButton;
    std::optional<Clip> m_clip;
    QString m_shownText;
    bool m_editing = false;
    QImage m_picture;
};

} // namespace brindlet
