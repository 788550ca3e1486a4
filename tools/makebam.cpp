// tirvane-makebam DESCRIPTION OUTPUT: an animation file from its text form.
#include "BamMaker.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: tirvane-makebam DESCRIPTION OUTPUT\n");
        return 2;
    }
    try {
        std::ifstream input(argv[1]);
        if (!input) throw std::runtime_error("cannot read the description");
        std::ostringstream text;
        text << input.rdbuf();
        const std::vector<std::uint8_t> bytes = MakeBamFile(ParseBamDescription(text.str()));
        std::ofstream output(argv[2], std::ios::binary);
        output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!output.flush()) throw std::runtime_error("cannot write the output");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tirvane-makebam: %s: %s\n", argv[1], failure.what());
        return 1;
    }
    return 0;
}
