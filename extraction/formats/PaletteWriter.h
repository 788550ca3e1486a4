// The 256 colours of the pictures as a paint program takes a palette, so
// that frames drawn anew keep the old colours: the same colours in the same
// order as a PNG's PLTE, index 0 the black of runs. One writer per format,
// each written whole into its output.
#pragma once

#include "ByteOutput.h"
#include "Palette.h"

#include <string>

// GIMP's palette (GIMP, Inkscape, Krita, Aseprite): "GIMP Palette", its
// name (each control character a space, so that it stays one line), 16
// columns, then a line of each colour with a name of its own.
void WriteGimpPalette(const TRgbPalette& colours, const std::string& name, TByteOutput& out);

// Photoshop's colour table (.act): 768 bytes of red, green and blue, then the
// count of colours and the transparent index, 0, each big-endian in 16 bits.
void WriteActPalette(const TRgbPalette& colours, TByteOutput& out);

// JASC's palette (Paint Shop Pro, Aseprite): "JASC-PAL", "0100", the count,
// then a line of each colour, every line ending in CR LF.
void WriteJascPalette(const TRgbPalette& colours, TByteOutput& out);

// Lospec's hex list: a line of each colour as rrggbb, in lower case.
void WriteHexPalette(const TRgbPalette& colours, TByteOutput& out);
