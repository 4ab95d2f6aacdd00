#pragma once
// The root of the class library: objects, components that own other components, and the
// event type every handler has. Running a handler is the visual library's (platform/vcl).
//
// Naming: properties are accessors named after the property (caption()/setCaption()),
// methods keep the class library's names (Show, Hide, Click, Execute), events are
// std::function members named after the event (OnClick, OnTimer).

#include <functional>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* owner() const { return owner_; }

protected:
    // Frees the owned components, the last created first. Visual controls call it before they
    // free their own widget, so no widget is freed twice.
    void DestroyComponents();

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};
