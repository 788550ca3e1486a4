// --list: every file read and decoded as an extraction would, nothing written;
// its header, its frame table up to where it failed, and the failure.
#pragma once

#include "Inputs.h"
#include "Interruption.h"
#include "Settings.h"

#include <vector>

// As text, or as one JSON array; failures also on stderr.
TExitCode ListAll(const TSettings& settings, const TListing& listing, const std::vector<TInputFile>& files,
                  const TInterruption& interruption);
