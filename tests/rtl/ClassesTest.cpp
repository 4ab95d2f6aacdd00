// Components and their owners: an owner frees what it owns, the last created first, and a
// component freed before its owner leaves it.

#include "platform/rtl/Classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Recorded : public TComponent {
public:
    Recorded(TComponent* owner, std::string name, std::vector<std::string>& freed)
        : TComponent(owner), name_(std::move(name)), freed_(freed)
    {
    }
    ~Recorded() override { freed_.push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>& freed_;
};

TEST(ComponentTest, AnOwnerFreesWhatItOwnsTheLastCreatedFirst)
{
    std::vector<std::string> freed;
    auto* owner = new Recorded(nullptr, "owner", freed);
    auto* panel = new Recorded(owner, "panel", freed);
    new Recorded(panel, "button", freed);
    auto* label = new Recorded(owner, "label", freed);
    new Recorded(owner, "timer", freed);
    EXPECT_EQ(label->owner(), owner);
    delete label;
    delete owner;
    EXPECT_EQ(freed, (std::vector<std::string>{"label", "owner", "timer", "panel", "button"}));
}

} // namespace
