/*
 * Helpers that activate the test form and turn widgets into images whose pixels can be compared by
 * exact colour.
 */
#include "tests/vcl_controls/FormFixture.h"

#include <QApplication>
#include <QTest>

void FormFixture::ShowActive()
{
    form->Show();
    QApplication::setActiveWindow(form->widget());
    // A failed assertion leaves just this helper; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->widget()));
}

QImage Rendered(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

int CountPixels(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    }
    return count;
}
