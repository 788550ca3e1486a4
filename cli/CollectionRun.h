// The extraction of the command line's files, one run of the core per file:
// a single file as the window does it, or a collection.
#pragma once

#include "InputFiles.h"
#include "Interruption.h"
#include "Settings.h"

#include <vector>

// One file straight into the output directory, as the window does it.
TExitCode ExtractOne(const TSettings& settings, const TInterruption& interruption);

// Every file into its own folder, settings.jobs at a time; a damaged file
// stops only itself.
TExitCode ExtractAll(const TSettings& settings, const std::vector<TInputFile>& files,
                     const TInterruption& interruption);

// Once Ctrl-C or its kin has come, no further file or frame starts, and a
// failure is the interruption's: it ended a call that was waiting.
