// The smallest Qt Widgets program with a window like the main window: the floor that the
// program's start-up time and memory are measured against.

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Windows"));
    QWidget window;
    window.setWindowTitle("Minimal window");
    window.move(231, 116);
    window.setFixedSize(445, 290);
    window.show();
    return QApplication::exec();
}
