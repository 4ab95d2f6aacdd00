#pragma once
// The application object for one test: message boxes are recorded, not shown.

#include "platform/vcl/Application.h"

class TestApplication {
public:
    TestApplication() : application_(argc_, argv_) { application_.recordMessageBoxes(true); }
    TApplication& operator*() { return application_; }
    TApplication* operator->() { return &application_; }

private:
    int argc_ = 0;
    char** argv_ = nullptr;
    TApplication application_;
};
