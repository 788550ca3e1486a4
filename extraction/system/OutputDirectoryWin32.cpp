/*
 * Gives the fixed output folder's name on Windows, without creating it.
 */
#include "OutputDirectory.h"

#include "OutputFolder.h"

std::string OutputDirectory() { return "C:\\Windows\\Desktop\\WorkDir"; }
