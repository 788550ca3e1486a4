#include "OutputDirectory.h"

std::string OutputDirectory() { return "C:\\Windows\\Desktop\\WorkDir"; }
