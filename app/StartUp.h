#pragma once
// The program's start, as the program entry runs it before the message loop: the application
// initialised and titled, then the three windows created in order, the last two hidden.

void StartUp();
