// tirvane-makebam DESCRIPTION OUTPUT: an animation file from its text form.
#include "Arguments.h"
#include "BamMaker.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    const std::vector<std::filesystem::path> paths = Arguments(argc, argv);
    if (paths.size() != 2) {
        std::fprintf(stderr, "Usage: tirvane-makebam DESCRIPTION OUTPUT\n");
        return 2;
    }
    try {
        std::ifstream input(paths[0]);
        if (!input) throw std::runtime_error("cannot read the description");
        std::ostringstream text;
        // An empty description inserts nothing, which marks only `text` as failed; str() is then
        // empty and the result is a file without frames.
        text << input.rdbuf();
        // Made in full before the output is opened, so a faulty description leaves an existing
        // output as it was.
        const std::vector<std::uint8_t> bytes = MakeBamFile(ParseBamDescription(text.str()));
        std::ofstream output(paths[1], std::ios::binary);
        output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out errors of buffered writing while they can still be reported; a
        // failed open ends here too.
        if (!output.flush()) throw std::runtime_error("cannot write the output");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tirvane-makebam: %s: %s\n", argv[1], failure.what());  // as it was typed
        return 1;
    }
    return 0;
}
