#pragma once
// A drag from another program, as a file manager makes one over the X drag-and-drop protocol
// (XDND): a client of the test's own offers a URI list, moves over a point of the screen and
// drops there, handing the list over when the window under the point asks for it.

#include <string>

struct XdndOutcome {
    std::string fault;     // empty when every step got its answer in time
    bool taken = false;    // the window's status for the drag: it takes the drop
    bool finished = false; // the drop was made, and the window said it is done with it
    bool accepted = false; // ... having accepted it
};

// The drag is offered as text/uri-list ("file:///a.mp3\r\n..."); it ends with a drop when the
// window takes it, else it leaves. Waits at most 10 s for each answer.
XdndOutcome DragAndDrop(const std::string& uriList, int x, int y);
