/*
 * Builds a path from each argument after argv[0], so argc must be at least 1.
 */
#include "Arguments.h"

std::vector<std::filesystem::path> Arguments(int argc, char** argv) { return {argv + 1, argv + argc}; }
