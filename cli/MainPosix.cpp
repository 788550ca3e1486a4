/*
 * Passes the words after the program's name to RunCommandLine unconverted.
 */
#include "CommandLine.h"

#include <unistd.h>

int main(int argc, char** argv) { return RunCommandLine({argv + 1, argv + argc}, ::isatty(STDERR_FILENO) == 1); }
