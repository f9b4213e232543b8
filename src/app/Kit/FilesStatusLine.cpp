/*
 * Lays out a status card whose label shares the width with a spinner while busy. configure stores
 * the state, recolours the label and lays out again; owners ask fittingHeight how tall the card
 * should be at a given width. Both that and resizeEvent rely on labelHeight, so their horizontal
 * margins have to agree.
 */
#include "app/Kit/FilesStatusLine.h"

#include "app/Kit/FillView.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace brindlet {

namespace {

// A small spinning indicator, animating only while shown.
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_timer.setInterval(80);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            // Twelve steps of 80 ms make one turn in 960 ms.
            m_step = (m_step + 1) % 12;
            update();
        });
    }

protected:
    // Tying the timer to visibility means a hidden spinner causes no repaints.
    void showEvent(QShowEvent*) override { m_timer.start(); }
    void hideEvent(QHideEvent*) override { m_timer.stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        const double radius = std::min(width(), height()) / 2.0;
        QColor colour = palette().color(QPalette::WindowText);
        for (int i = 0; i < 12; ++i) {
            colour.setAlphaF(0.15 + 0.85 * ((i + 12 - m_step) % 12) / 11.0);
            painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
            painter.rotate(30);
        }
    }

private:
    QTimer m_timer;
    int m_step = 0;
};

} // namespace

FilesStatusLine::FilesStatusLine(QWidget* parent)
    : QWidget(parent), m_background(new FillView(this)), m_spinner(new Spinner(this)),
      m_label(new QLabel(this)) {
    m_background->fillColor = AdaptiveColor{ThemeColor::white(0.95), ThemeColor{{0.18, 0.18, 0.18}, 0.95},
                                            std::nullopt, std::nullopt};
    m_background->borderColor = ThemePalette::cardBorder();
    m_background->borderWidth = 1;
    m_background->cornerRadius = 8;
    m_background->setDecoration(true);
    m_spinner->hide();
    m_label->setObjectName(QStringLiteral("files.status"));
    QFont font = m_label->font();
    font.setPointSizeF(fontPoints(11));
    m_label->setFont(font);
    m_label->setWordWrap(true);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QWidget* FilesStatusLine::spinner() const {
    return m_spinner;
}

void FilesStatusLine::configure(const QString& text, bool isError, bool busy) {
    m_isError = isError;
    m_busy = busy;
    m_label->setText(text);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText,
                     Theme::color(isError ? ThemePalette::problemText() : ThemePalette::quietText(), this));
    m_label->setPalette(palette);
    m_spinner->setVisible(busy);
    setAccessibleName(text);
    // Text and busy state move the label even when the size stays the same, so the layout is run
    // by hand; the null event tells the handler to skip the base class.
    resizeEvent(nullptr);
}

int FilesStatusLine::labelHeight(int width) const {
    if (m_label->text().isEmpty())
        return 14;
    const QFontMetrics metrics(m_label->font());
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, std::max(width, 1), 200), Qt::TextWordWrap, m_label->text());
    // At least one line and at most three count, so longer text does not make the card taller.
    const int lines = std::clamp(int(std::ceil(double(bounds.height()) / metrics.lineSpacing())), 1, 3);
    return std::min(lines * metrics.lineSpacing(), 200);
}

int FilesStatusLine::fittingHeight(int width) const {
    if (m_label->text().isEmpty())
        return 24;
    // 16 is the margin of 8 on both sides and 20 the spinner of 16 with its gap of 4, matching the
    // label's start at 28 in resizeEvent.
    const int w = width - 16 - (m_busy ? 20 : 0);
    // Two lines of 14 give 28 + 10 = 38; a single one gives 24, which is also the minimum.
    return std::clamp(labelHeight(std::max(w, 0)) + 10, 24, 54);
}

void FilesStatusLine::resizeEvent(QResizeEvent* event) {
    if (event)
        QWidget::resizeEvent(event);
    const int W = width();
    const int H = height();
    m_background->setGeometry(rect());
    int x = 8;
    if (m_busy) {
        m_spinner->setGeometry(8, int(std::round((H - 16) / 2.0)), 16, 16);
        x = 28;
    }
    const int labelWidth = std::max(W - x - 8, 0);
    // The label gives way in a low card, keeping about 3 free above and below.
    const int height = std::min(labelHeight(labelWidth), H - 6);
    m_label->setGeometry(x, int(std::round((H - height) / 2.0)), labelWidth, std::max(height, 0));
}

void FilesStatusLine::mousePressEvent(QMouseEvent* event) {
    // Without a listener, or when the text is no error, the press takes the normal widget route.
    if (m_isError && isSignalConnected(QMetaMethod::fromSignal(&FilesStatusLine::dismissRequested))) {
        emit dismissRequested();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace brindlet
