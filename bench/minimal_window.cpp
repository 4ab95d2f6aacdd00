// The floor that the program's start-up is measured against: the smallest Qt Widgets window
// that draws one line of text in a label, so it pays for fontconfig and a font as every text
// window does; in the same style and at the size and place of the main window.

#include <QApplication>
#include <QLabel>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Windows"));
    QLabel window("Olven Sonvale 1.2");
    window.setWindowTitle("Minimal window");
    window.move(231, 116);
    window.setFixedSize(445, 290);
    window.show();
    return QApplication::exec();
}
