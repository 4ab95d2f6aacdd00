/*
 * Builds a small fixed-layout box with an icon, the program's name, version and contact texts, and
 * one OK button. The constructor does all the work, placing every control by pixel bounds inside a
 * 298 by 204 client area. After that the only behaviour is the OK click, which hides the box.
 */
#include "dialogs/Unit2.h"

TAboutBox* AboutBox = nullptr;

namespace {

// The box's texts have the sizes of its layout, so nothing is measured before it is first shown.
TLabel* NoticeLabel(TWinControl* parent, const std::string& caption, const TFont& font)
{
    // Auto-sizing goes off before the caption and font are set, so neither can resize the label.
    // The caller must set the bounds afterwards.
    auto* label = new TLabel(parent);
    label->setAutoSize(false);
    label->setCaption(caption);
    label->setFont(font);
    return label;
}

} // namespace

TAboutBox::TAboutBox(TComponent* Owner) : TForm(Owner)
{
    setCaption("About");
    setBorderStyle(TFormBorderStyle::bsDialog);
    setFont({"MS Sans Serif", 11, fsRegular, clBlack});
    setClientSize(298, 204);
    setCenterOnFirstShow(true);

    // The panel ends at y 169 (8 + 161), which leaves 5 pixels above the button row starting at
    // 174.
    Panel1 = new TPanel(this);
    Panel1->setBounds(8, 8, 281, 161);
    Panel1->setBevelInner(TPanelBevel::bvRaised);
    Panel1->setBevelOuter(TPanelBevel::bvLowered);

    ProgramIcon = new TImage(Panel1);
    ProgramIcon->setBounds(12, 12, 80, 80);
    ProgramIcon->setPicture(":/glyphs/about.xpm");
    ProgramIcon->setStretch(true);
    ProgramIcon->setCenter(true);

    ProductName = NoticeLabel(Panel1, "Olven Sonvale", {"Comic Sans MS", 15, fsBold, clBlack});
    ProductName->setBounds(106, 30, 163, 20);
    Version = NoticeLabel(Panel1, "Version 1.2", {"MS Sans Serif", 13, fsBold, clBlack});
    Version->setBounds(106, 56, 78, 16);
    Copyright = NoticeLabel(Panel1, "Copyright 2026 Olven Productions", {"MS Sans Serif", 11, fsBold, clBlack});
    Copyright->setBounds(26, 100, 233, 13);

    Comments = NoticeLabel(Panel1, "    E-mail: sonvale@example.org", {"MS Sans Serif", 11, fsRegular, clBlack});
    Comments->setWordWrap(true);
    Comments->setBounds(20, 118, 251, 23);
    Label3 = NoticeLabel(Panel1, "    http://www.example.org/sonvale/", {"MS Sans Serif", 11, fsRegular, clBlack});
    Label3->setWordWrap(true);
    Label3->setBounds(18, 136, 235, 17);

    OKButton = new TButton(this);
    // Centred in the client width: (298 - 75) / 2 is 111.5, taken as 111.
    OKButton->setBounds(111, 174, 75, 25);
    OKButton->setCaption("OK");
    setDefaultButton(OKButton);
    // OK is the box's only answer: Esc gives it too.
    setCancelButton(OKButton);
    OKButton->OnClick = [this](TObject* Sender) { OKButtonClick(Sender); };
}

// Hiding keeps the form and its controls, so the same object can be shown again.
void TAboutBox::OKButtonClick(TObject*) { Hide(); }
