/*
 * Builds the window from its stored layout; a click extracts the chosen file, and cancelling does
 * nothing.
 */
#include "MainFormUnit.h"

#include "ExtractBamFrames.h"

std::unique_ptr<TForm1> Form1;

TForm1::TForm1() { LoadLayout(); }

void TForm1::Button1Click()
{
    if (!OpenDialog.Execute()) return;
    ExtractBamFrames(OpenDialog.FileName);
}
