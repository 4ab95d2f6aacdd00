// The program entry: the command line, the application object, the three windows in order, the
// message loop.

#include "app/ProgramArguments.h"
#include "app/StartUp.h"
#include "platform/vcl/Application.h"

int main(int argc, char** argv)
{
    if (const std::optional<int> status = AnswerCommandLine(argc, argv))
        return *status;
    TApplication application(argc, argv);
    StartUp();
    Application->Run();
    return 0;
}
