// The program entry: the command line, the application object, the three windows in order, the
// message loop.

#include "app/ProgramArguments.h"
#include "app/StartUp.h"
#include "app/Unit1.h"
#include "platform/vcl/Application.h"

int main(int argc, char** argv)
{
    const TCommandLine commandLine = AnswerCommandLine(argc, argv);
    if (commandLine.status)
        return *commandLine.status;
    // The toolkit sees only the program's name: a file named like one of its options stays a file.
    int toolkitArgc = 1;
    TApplication application(toolkitArgc, argv);
    StartUp();
    // The files named come in once the window is up, after every step of start-up.
    Application->PostMessage([&] { Form1->OpenFiles(commandLine.files); });
    Application->Run();
    return 0;
}
