// The stored layout of Form1: its settings and its components', laid out
// for 96 pixels per inch. Both platforms' windows are built from it.
#include "MainFormUnit.h"

void TForm1::LoadLayout()
{
    Name = "Form1";
    Left = 192;
    Top = 107;
    Width = 145;
    Height = 90;
    Caption = "TIRVANE";
    Color = TColor::clBtnFace;
    Constraints.MaxHeight = 90;
    Constraints.MaxWidth = 145;
    Constraints.MinHeight = 90;
    Constraints.MinWidth = 145;
    Font.Color = TColor::clWindowText;
    Font.Height = -11;
    Font.Name = "MS Sans Serif";
    PixelsPerInch = 96;

    Button1.Name = "Button1";
    Button1.Left = 32;
    Button1.Top = 16;
    Button1.Width = 75;
    Button1.Height = 25;
    Button1.Caption = "Extract BAM";
    Button1.TabOrder = 0;
    Button1.OnClick = [this] { Button1Click(); };
    Buttons = {&Button1};

    OpenDialog.Name = "OpenDialog";
    OpenDialog.DefaultExt = "bam";
    OpenDialog.Filter = "BAM Files (*.bam)|*.bam|All Files (*.*)|*.*";
    OpenDialog.FilterIndex = 0;
    OpenDialog.Options = {TOpenOption::ofHideReadOnly, TOpenOption::ofEnableSizing};
}
