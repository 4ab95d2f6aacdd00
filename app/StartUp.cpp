/*
 * Prepares the application object, then creates the main window ahead of the options and about
 * windows that its handlers show.
 */
#include "app/StartUp.h"

#include "app/Unit1.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "platform/vcl/Application.h"

void StartUp()
{
    Application->Initialize();
    Application->setTitle("Olven Sonvale 1.2");
    Application->setIcon(":/icons/sonvale.png");
    Application->CreateForm(Form1);
    Application->CreateForm(Form3);
    Application->CreateForm(AboutBox);
}
