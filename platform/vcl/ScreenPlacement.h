#pragma once
// Where a window goes on its screen: where it was laid out when the whole of it shows there,
// else moved just as far as it must be for all of it to show. Screen coordinates are Qt's
// device-independent pixels, so a scaled screen is a smaller area.

struct TScreenRect {
    int left;
    int top;
    int width;
    int height;
};

// The window's rectangle moved onto the screen's available area (the screen less its panels),
// then moved by offset (down and to the right, or up and to the left where the area has no
// room for that) so that it does not hide another copy's window. A window larger than the area
// keeps its top-left corner on it: the title bar and the menu.
TScreenRect PlaceOnScreen(TScreenRect window, TScreenRect area, int offset);
