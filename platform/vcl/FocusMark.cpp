/*
 * Paints a dotted frame one pixel wide along the inside of a list row, as four filled strips, and
 * leaves the painter's state as it found it.
 */
#include "platform/vcl/FocusMark.h"

#include <QPainter>
#include <QPalette>

void DrawFocusMark(QPainter& painter, const QRect& row, const QPalette& palette, bool selected)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(palette.color(selected ? QPalette::HighlightedText : QPalette::Text), Qt::Dense4Pattern));
    // Ties the dots to the row's corner, so they fall alike wherever the row stands.
    painter.setBrushOrigin(row.topLeft());
    painter.drawRect(row.left(), row.top(), row.width(), 1);
    painter.drawRect(row.left(), row.bottom(), row.width(), 1);
    painter.drawRect(row.left(), row.top(), 1, row.height());
    painter.drawRect(row.right(), row.top(), 1, row.height());
    painter.restore();
}
