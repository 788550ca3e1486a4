/*
 * Leaves making a folder's path absolute to FileServices.
 */
#include "OutputFolder.h"

#include "system/FileServices.h"

std::string AbsoluteFolder(const std::string& path) { return FileServices::AbsolutePath(path); }
