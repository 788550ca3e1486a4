// The extraction of the command line's files, one run of the core per file:
// a single file as the window does it, or a collection.
#pragma once

#include "InputFiles.h"
#include "Settings.h"

#include <vector>

// One file straight into the output directory, as the window does it.
TExitCode ExtractOne(const TSettings& settings);

// Every file into its own folder, settings.jobs at a time; a damaged file
// stops only itself.
TExitCode ExtractAll(const TSettings& settings, const std::vector<TInputFile>& files);
