// The program entry: the application object, the three windows in order, the message loop.

#include "app/Unit1.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "platform/vcl/Application.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->setTitle("Olven Sonvale 1.2");
    Application->CreateForm(Form1);
    Application->CreateForm(Form3);
    Application->CreateForm(AboutBox);
    Application->Run();
    return 0;
}
