#pragma once
// A test application with one form to put controls on.

#include "platform/vcl/Form.h"
#include "platform/vcl/TestSeam.h"
#include "tests/support/TestApplication.h"

#include <QImage>
#include <gtest/gtest.h>

class FormFixture : public testing::Test {
protected:
    TestApplication application;
    TForm* form = new TForm(&*application);

    // Shows the form and makes it the active window, as a person at the desk has it.
    void ShowActive();
};

// The pixels of a widget as it paints itself.
QImage Rendered(QWidget* widget);
// How many pixels of the image have exactly this colour.
int CountPixels(const QImage& image, const QColor& color);
