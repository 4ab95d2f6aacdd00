// The program entry: the application object, the three windows in order, the message loop.

#include "app/StartUp.h"
#include "platform/vcl/Application.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    StartUp();
    Application->Run();
    return 0;
}
