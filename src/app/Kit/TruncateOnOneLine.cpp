#include "app/Kit/TruncateOnOneLine.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace brindlet {
namespace {

constexpr const char* cutProperty = "brindletCut";

// Draws the label's text cut to its width in place of QLabel's own painting, which never elides.
class TailCutter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        auto* label = static_cast<QLabel*>(watched);
        QPainter painter(label);
        QStyleOption option;
        option.initFrom(label);
        label->style()->drawItemText(&painter, label->contentsRect(),
                                     int(label->alignment()) | Qt::TextSingleLine, label->palette(),
                                     label->isEnabled(), truncatedText(label), label->foregroundRole());
        return true;
    }
};

} // namespace

void truncateOnOneLine(QLabel* label, Qt::TextElideMode mode) {
    label->setWordWrap(false);
    label->setTextFormat(Qt::PlainText);
    // A minimum width of its own keeps layouts from holding the label at its whole text's width.
    label->setMinimumWidth(1);
    label->setProperty(cutProperty, int(mode));
    label->installEventFilter(new TailCutter(label));
}

QString truncatedText(const QLabel* label) {
    QString line = label->text();
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QVariant cut = label->property(cutProperty);
    const auto mode = cut.isValid() ? Qt::TextElideMode(cut.toInt()) : Qt::ElideRight;
    return label->fontMetrics().elidedText(line, mode, label->contentsRect().width());
}

} // namespace brindlet
