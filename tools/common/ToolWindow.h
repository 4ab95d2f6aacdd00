#pragma once
// What the desktop shows of a tool's window: the program's icon, and to a screen reader the role
// of an application window, where Qt would report a plain top-level widget as a filler.

class QWidget;

// The first thing the window's constructor does: a screen reader may ask for the window's role
// as soon as its title or children change.
void ShowAsToolWindow(QWidget* window);
// The program's icon on every window the tool shows, a message box before its window included.
void UseToolIcon();
