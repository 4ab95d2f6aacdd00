#pragma once
// TERM, INT and HUP: the requests from outside that end this program. While a TEndRequestWatch
// lives, such a request does not end the program at once; it is noted, so that the program can
// first pass it on to a program it waits for. When the watch goes, the handling that was there
// before comes back and a request noted meanwhile takes its course: by default it ends this
// program by its signal, as it would have at once. A signal this program ignores stays ignored.
// One watch at a time.

class TEndRequestWatch {
public:
    TEndRequestWatch();
    ~TEndRequestWatch();
    TEndRequestWatch(const TEndRequestWatch&) = delete;
    TEndRequestWatch& operator=(const TEndRequestWatch&) = delete;

    // The signal of the first request noted; 0 while none came.
    int signal() const;
    // Readable once a request came, to be polled beside what else is waited for.
    int descriptor() const;
};
