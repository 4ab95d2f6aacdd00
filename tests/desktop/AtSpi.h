#pragma once
// What a screen reader sees, read through AT-SPI as one does: objects of the accessibility bus
// with their role, name and states, nothing asked of Qt.

#include <atspi/atspi.h>

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

class Accessible {
public:
    Accessible() = default;
    explicit Accessible(AtspiAccessible* object) : object_(object) {} // takes the reference
    Accessible(const Accessible& other)
        : object_(other.object_ ? static_cast<AtspiAccessible*>(g_object_ref(other.object_)) : nullptr)
    {
    }
    Accessible& operator=(Accessible other)
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Accessible()
    {
        if (object_)
            g_object_unref(object_);
    }
    explicit operator bool() const { return object_ != nullptr; }

    AtspiRole role() const;
    std::string roleName() const;
    std::string name() const;
    bool has(AtspiStateType state) const;
    std::vector<Accessible> children() const;
    pid_t processId() const;
    // Runs the action of that name (such as "Press"); false when it has none.
    bool Do(const std::string& action) const;
    // The centre of the object on the screen.
    bool Centre(int& x, int& y) const;

private:
    AtspiAccessible* object_ = nullptr;
};

// Connects to the accessibility bus; empty when it answered, else why not.
std::string ConnectToAccessibilityBus();

// The application of that process, waiting at most 20 s for it to appear on the bus.
Accessible ApplicationOf(pid_t process);

// The first object below (or at) root that matches, depth first.
Accessible Find(const Accessible& root, const std::function<bool(const Accessible&)>& matches);
