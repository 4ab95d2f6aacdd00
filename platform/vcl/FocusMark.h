#pragma once
// The mark of the focused row in the list controls: the classic dotted rectangle, drawn in the
// colour of the row's text. The style's own mark inverts the background under it, which leaves a
// mid-grey list's mark grey on grey.

class QPainter;
class QPalette;
class QRect;

void DrawFocusMark(QPainter& painter, const QRect& row, const QPalette& palette, bool selected);
