#pragma once
// Reads the tags and duration of list entries on a thread of its own, newest request first (the
// rows a person just scrolled to), so neither a long list nor a slow file holds up the window.
// Results reach the event loop's thread as queued calls; one that arrives after the reader is
// gone is dropped with it.

#include "tools/winplay3/PlayList.h"

#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

class TagReader : public QObject {
public:
    TagReader();
    ~TagReader() override;

    // Once per index; a repeated request does nothing, so it costs the same however many wait.
    void Request(int index, const std::string& path);

    std::function<void(int index, const Tags& tags)> OnRead;

private:
    struct Job {
        int index;
        std::string path;
    };
    void Run();
    bool Next(Job& job);

    std::mutex lock_;
    std::condition_variable wake_;
    std::vector<Job> waiting_; // the back is the newest
    std::unordered_set<int> asked_;
    bool ending_ = false;
    std::thread thread_;
};
