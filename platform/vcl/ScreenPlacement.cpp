#include "platform/vcl/ScreenPlacement.h"

#include <algorithm>

namespace {

// The start of a span of the given length, moved into the area's span as little as possible
// (the area's start when the span is longer), then by the offset either way the span still fits.
int Place(int start, int length, int areaStart, int areaLength, int offset)
{
    const int last = areaStart + areaLength - length; // the last start at which the whole span shows
    const int fitted = std::max(areaStart, std::min(start, last));
    for (const int moved : {fitted + offset, fitted - offset}) {
        if (moved >= areaStart && moved <= last)
            return moved;
    }
    return fitted;
}

} // namespace

TScreenRect PlaceOnScreen(TScreenRect window, TScreenRect area, int offset)
{
    window.left = Place(window.left, window.width, area.left, area.width, offset);
    window.top = Place(window.top, window.height, area.top, area.height, offset);
    return window;
}
