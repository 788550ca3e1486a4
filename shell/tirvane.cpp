// The window program's start-up.
#include "MainFormUnit.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    application.CreateForm(Form1);
    return application.Run();
}
