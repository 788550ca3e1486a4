#pragma once

#include <string>
#include <vector>

// The arguments after the program's name, in UTF-8; returns the exit status.
int RunCommandLine(const std::vector<std::string>& words, bool stderrIsTerminal);
