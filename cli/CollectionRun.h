// The extraction of the command line's files, one run of the core per file.
#pragma once

#include "Inputs.h"
#include "Interruption.h"
#include "Settings.h"

#include <vector>

// Every file as it is laid out, settings.jobs at a time; a damaged file
// stops only itself. The frames of a file chosen alone are told as the
// window tells them: its message alone, or the count of its pictures.
TExitCode ExtractAll(const TSettings& settings, const TNamedInputs& named, const TInterruption& interruption);

// Once Ctrl-C or its kin has come, no further file or frame starts, and a
// failure is the interruption's: it ended a call that was waiting.
