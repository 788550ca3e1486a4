/*
 * Gives a fixed folder on drive C:, whatever the user's settings.
 */
#include "ExtractionRun.h"

std::string OutputDirectory() { return "C:\\Windows\\Desktop\\WorkDir"; }
