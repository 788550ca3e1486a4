#include "OutputDirectory.h"

#include "OutputFolder.h"

#include "Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// Drive C: on a system without drive letters: the user's home directory.
std::string HomeDirectory()
{
    // The program never changes its environment, so reading it is safe on any thread.
    const char* home = std::getenv("HOME");  // NOLINT(concurrency-mt-unsafe)
    if (home != nullptr && *home != '\0') return home;
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> strings(16 * 1024);
    if (::getpwuid_r(::getuid(), &entry, strings.data(), strings.size(), &found) == 0 && found != nullptr)
        return found->pw_dir;
    return "/";
}

}

std::string OutputDirectory() { return Utf8(PathOf(HomeDirectory()) / "Windows" / "Desktop" / "WorkDir"); }
