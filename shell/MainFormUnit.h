// The program's one window: a button that extracts the frames of a chosen file.
#pragma once

#include "Vcl.h"

#include <memory>

class TForm1 : public TForm {
public:
    TForm1();

    TButton Button1;
    TOpenDialog OpenDialog;

    void Button1Click();

private:
    void LoadLayout();  // MainFormLayout.cpp
};

extern std::unique_ptr<TForm1> Form1;
