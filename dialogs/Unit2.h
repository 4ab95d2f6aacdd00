/*
 * Declares a form whose controls are public pointers, set in its constructor and valid from then
 * on, together with the global pointer to its instance.
 */
#pragma once
// The About box: the product's name, version and notices.

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"

class TAboutBox : public TForm {
public:
    explicit TAboutBox(TComponent* Owner);

    TPanel* Panel1;
    TImage* ProgramIcon;
    TLabel* ProductName;
    TLabel* Version;
    TLabel* Copyright;
    TLabel* Comments;
    TLabel* Label3;
    TButton* OKButton;

    void OKButtonClick(TObject* Sender);
};

extern TAboutBox* AboutBox;
