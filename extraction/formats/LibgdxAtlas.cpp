#include "Atlas.h"

#include "Failures.h"

#include <algorithm>

namespace {

// The format is read line by line, a line with a colon as a field and one
// without as a name, each trimmed: a name must hold neither, nor begin or
// end in a space, to be read back as it was written.
void RequireLine(const std::string& name)
{
    const bool fits = name.find_first_of(":\r\n") == std::string::npos && !name.empty() && name.front() != ' ' &&
                      name.back() != ' ' && name.front() != '\t' && name.back() != '\t';
    if (!fits) throw Exception("the name \"" + name + "\" cannot be written into a libGDX atlas");
}

std::string Pair(std::uint32_t a, std::uint32_t b) { return std::to_string(a) + ", " + std::to_string(b); }

}

void WriteLibgdxAtlas(const TAtlas& atlas, TByteOutput& out)
{
    RequireLine(atlas.Image);
    RequireLine(atlas.Name);
    TBufferedOutput text(out);
    text.Append("\n" + atlas.Image + "\nsize: " + Pair(atlas.SheetWidth, atlas.SheetHeight) +
                "\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n");
    for (std::size_t k = 0; k < atlas.Frames.size(); ++k) {
        const TRectangle& s = atlas.Frames[k].OnSheet;
        const TRectangle& c = atlas.Frames[k].OnCanvas;
        // Its offset counts from the canvas's bottom left corner.
        text.Append(atlas.Name + "\n  rotate: false\n  xy: " + Pair(s.X, s.Y) + "\n  size: " + Pair(s.Width, s.Height) +
                    "\n  orig: " + Pair(atlas.CanvasWidth, atlas.CanvasHeight) + "\n  offset: " +
                    Pair(c.X, atlas.CanvasHeight - c.Y - c.Height) + "\n  index: " + std::to_string(k) + "\n");
    }
    text.Flush();
}
