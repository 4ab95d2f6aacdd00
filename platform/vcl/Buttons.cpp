/*
 * Sets up a push button whose icon images are cut from one strip.
 */
#include "platform/vcl/Buttons.h"

#include "platform/vcl/Widget.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

TBitBtn::TBitBtn(TWinControl* parent) : TButton(parent)
{
    // Right to left puts the bitmap after the caption.
    widget()->setLayoutDirection(Qt::RightToLeft);
}

void TBitBtn::setGlyph(const std::string& resourcePath, int numGlyphs)
{
    const QPixmap strip(QString::fromStdString(resourcePath));
    if (strip.isNull() || numGlyphs < 1) {
        qWarning("No glyph in %s", resourcePath.c_str());
        return;
    }
    // A strip 32 pixels wide with 2 glyphs gives images 16 wide, the second starting at x = 16.
    const QSize size(strip.width() / numGlyphs, strip.height());
    QIcon icon;
    icon.addPixmap(strip.copy(QRect(QPoint(0, 0), size)), QIcon::Normal);
    // With a single image, Qt derives the disabled look from the normal one.
    if (numGlyphs > 1)
        icon.addPixmap(strip.copy(QRect(QPoint(size.width(), 0), size)), QIcon::Disabled);
    auto* button = static_cast<QPushButton*>(widget());
    button->setIcon(icon);
    button->setIconSize(size);
}
