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

// A frame's region on its page; its offset counts from the canvas's bottom left corner.
void AppendRegion(TBufferedOutput& text, const TAtlas& atlas, std::size_t k)
{
    const TRectangle& s = atlas.Frames[k].OnSheet;
    const TRectangle& c = atlas.Frames[k].OnCanvas;
    text.Append(atlas.Name + "\n  rotate: false\n  xy: " + Pair(s.X, s.Y) + "\n  size: " + Pair(s.Width, s.Height) +
                "\n  orig: " + Pair(atlas.CanvasWidth, atlas.CanvasHeight) + "\n  offset: " +
                Pair(c.X, atlas.CanvasHeight - c.Y - c.Height) + "\n  index: " + std::to_string(k) + "\n");
}

}

void WriteLibgdxAtlas(const TAtlas& atlas, TByteOutput& out)
{
    for (const TAtlasSheet& sheet : atlas.Sheets) RequireLine(sheet.Image);
    RequireLine(atlas.Name);
    TBufferedOutput text(out);
    for (std::size_t page = 0; page < atlas.Sheets.size(); ++page) {
        const TAtlasSheet& sheet = atlas.Sheets[page];
        text.Append("\n" + sheet.Image + "\nsize: " + Pair(sheet.Width, sheet.Height) +
                    "\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n");
        for (std::size_t k = 0; k < atlas.Frames.size(); ++k)
            if (atlas.Frames[k].Sheet == page) AppendRegion(text, atlas, k);
    }
    text.Flush();
}
