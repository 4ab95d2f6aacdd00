#pragma once
// The Options dialog: the encoder's flags, the folder for encoded files, and the folders of the
// outside player and encoder.

#include "platform/vcl/FileCtrl.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"

class TForm3 : public TForm {
public:
    explicit TForm3(TComponent* Owner);

    TLabel* Label1;
    TEdit* Edit1;
    TLabel* Label2;
    TDriveComboBox* DriveComboBox1;
    TDirectoryListBox* DirectoryListBox1;
    TLabel* Label3;
    TDriveComboBox* DriveComboBox2;
    TDirectoryListBox* DirectoryListBox2;
    TLabel* Label4;
    TDriveComboBox* DriveComboBox3;
    TDirectoryListBox* DirectoryListBox3;
    TButton* Button1;
    TButton* Button2;

    void FormCreate(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);

private:
    void CreateControls();
};

extern TForm3* Form3;
