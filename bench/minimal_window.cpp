// The floor that the program's start-up is measured against: the smallest Qt Widgets window
// that draws one line of text in a label, so it pays for fontconfig and a font as every text
// window does; in the same style and at the size and place of the main window. With --banner
// it also scrolls a line of text in a strip of the banner's size, 64 steps of 2 pixels a second
// from a cached picture, flushed to the X server as the program flushes: the floor of the
// program's rest, which does the same.

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

class Banner : public QWidget {
public:
    explicit Banner(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(10, 236, 139, 27);
        strip_ = QPixmap(fontMetrics().horizontalAdvance(text_), fontMetrics().height());
        strip_.fill(palette().color(QPalette::Window));
        QPainter painter(&strip_);
        painter.drawText(QPoint(0, fontMetrics().ascent()), text_);
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] {
            ++steps_;
            ScheduleStep();
            offset_ = (offset_ + 2) % (width() + strip_.width());
            repaint();
        });
        start_ = std::chrono::steady_clock::now();
        ScheduleStep();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.drawPixmap(width() - offset_, (height() - strip_.height()) / 2, strip_);
    }

private:
    // On a grid of 15.625 ms ticks from the start.
    void ScheduleStep()
    {
        const auto due = start_ + std::chrono::microseconds(15625) * (steps_ + 1);
        timer_.start(std::max(std::chrono::ceil<std::chrono::milliseconds>(due - std::chrono::steady_clock::now()),
                              std::chrono::milliseconds(0)));
    }

    const QString text_ = "A line of credits that scrolls by";
    QPixmap strip_;
    QTimer timer_;
    std::chrono::steady_clock::time_point start_;
    long steps_ = 0;
    int offset_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const bool banner = argc > 1 && std::strcmp(argv[1], "--banner") == 0;
    if (banner)
        qputenv("QT_XCB_NO_MITSHM", "1"); // as the program flushes its frames
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Windows"));
    QLabel window("Olven Sonvale 1.2");
    window.setWindowTitle("Minimal window");
    window.move(231, 116);
    window.setFixedSize(445, 290);
    if (banner)
        new Banner(&window);
    window.show();
    return QApplication::exec();
}
