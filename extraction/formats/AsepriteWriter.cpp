#include "AsepriteWriter.h"

#include "Durations.h"
#include "Failures.h"
#include "LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t MostSide = 65535;  // sides count in 16 bits
constexpr std::uint64_t MostFileSize = 0xFFFFFFFF;
constexpr std::size_t HeaderSize = 128;
constexpr std::size_t FrameHeaderSize = 16;

namespace Chunk {
constexpr std::uint16_t Layer = 0x2004;
constexpr std::uint16_t Cel = 0x2005;
constexpr std::uint16_t Tags = 0x2018;
constexpr std::uint16_t Palette = 0x2019;
}

namespace CelType {
constexpr std::uint16_t Linked = 1;
constexpr std::uint16_t CompressedImage = 2;
}

void PutZeros(std::vector<std::uint8_t>& out, std::size_t count) { out.insert(out.end(), count, 0); }

// A WORD of its length in bytes, then its UTF-8 bytes.
void PutString(std::vector<std::uint8_t>& out, const std::string& text)
{
    const std::size_t length = std::min<std::size_t>(text.size(), 0xFFFF);
    PutLittleEndian16(out, static_cast<std::uint32_t>(length));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

bool Alike(const TCanvasFrame& a, const TCanvasFrame& b)
{
    return a.Place == b.Place && std::memcmp(a.Indices, b.Indices, std::size_t{a.Place.Width} * a.Place.Height) == 0;
}

}

TAsepriteWriter::TAsepriteWriter(const TAnimationCanvas& canvas, std::string name, TByteOutput& out)
    : canvas_(canvas), name_(std::move(name)), out_(out), buffered_(out)
{
    const TRectangle screen = canvas.Scaled({0, 0, canvas.Width, canvas.Height});
    if (screen.Width > MostSide || screen.Height > MostSide)
        throw Exception("the animation's canvas scaled " + std::to_string(canvas.Scale) + " times would be " +
                        std::to_string(screen.Width) + " x " + std::to_string(screen.Height) +
                        " pixels, and an Aseprite file's sides end at " + std::to_string(MostSide));
    std::vector<std::uint8_t>& header = buffered_.Bytes();
    PutLittleEndian32(header, 0);  // the file's size, written again at the end
    PutLittleEndian16(header, 0xA5E0);
    PutLittleEndian16(header, canvas.FrameCount);
    PutLittleEndian16(header, screen.Width);
    PutLittleEndian16(header, screen.Height);
    PutLittleEndian16(header, 8);  // bits a pixel: indexed
    PutLittleEndian32(header, 1);  // the layer's opacity is valid
    // The deprecated speed, for readers older than each frame's duration: the first frame's.
    PutLittleEndian16(header, static_cast<std::uint32_t>(Duration(0, 1, canvas.TicksPerSecond, 1000)));
    PutZeros(header, 8);
    header.push_back(0);  // the transparent index
    PutZeros(header, 3);
    PutLittleEndian16(header, 256);  // colours
    header.push_back(1);             // pixel width and height: square pixels
    header.push_back(1);
    PutZeros(header, HeaderSize - header.size());  // the grid's place and size (none), and the future's
    size_ = HeaderSize;
}

void TAsepriteWriter::BeginChunk(std::uint16_t type)
{
    chunkStart_ = frame_.size();
    PutLittleEndian32(frame_, 0);  // its size, once known
    PutLittleEndian16(frame_, type);
}

void TAsepriteWriter::EndChunk()
{
    const auto size = static_cast<std::uint32_t>(frame_.size() - chunkStart_);
    TLittleEndianWriter(frame_.data() + chunkStart_).Put32(size);
    ++chunks_;
}

// The palette, the one layer and the tag, which the first frame holds.
void TAsepriteWriter::PutFirstFrameChunks()
{
    BeginChunk(Chunk::Palette);
    PutLittleEndian32(frame_, 256);  // entries in all
    PutLittleEndian32(frame_, 0);    // the first and the last given here
    PutLittleEndian32(frame_, 255);
    PutZeros(frame_, 8);
    for (const TRgb& colour : canvas_.Colours) {
        PutLittleEndian16(frame_, 0);  // no name
        frame_.insert(frame_.end(), colour.begin(), colour.end());
        frame_.push_back(255);  // opaque: index 0 is see-through as the header's transparent index
    }
    EndChunk();

    BeginChunk(Chunk::Layer);
    PutLittleEndian16(frame_, 1 | 2);  // visible and editable
    PutLittleEndian16(frame_, 0);      // an image layer
    PutLittleEndian16(frame_, 0);      // at the top level
    PutZeros(frame_, 4);               // its default size, which readers ignore
    PutLittleEndian16(frame_, 0);      // blended normally
    frame_.push_back(255);             // opaque
    PutZeros(frame_, 3);
    PutString(frame_, "frames");
    EndChunk();

    BeginChunk(Chunk::Tags);
    PutLittleEndian16(frame_, 1);
    PutZeros(frame_, 8);
    PutLittleEndian16(frame_, 0);
    PutLittleEndian16(frame_, canvas_.FrameCount - 1);
    frame_.push_back(0);           // forward
    PutLittleEndian16(frame_, 0);  // repeated as the player repeats it
    PutZeros(frame_, 6);
    PutZeros(frame_, 4);  // its colour, black, and the extra byte
    PutString(frame_, name_);
    EndChunk();
}

// The frame's pixels on the one layer, where the canvas shows them; a frame
// like the one before shows that one's cel, at the same place, which some
// readers take from the link's own chunk.
void TAsepriteWriter::PutCel(const TCanvasFrame& frame)
{
    const TRectangle place = canvas_.Scaled(frame.Place);
    const bool linked = previousHasCel_ && Alike(previous_.View(), frame);
    BeginChunk(Chunk::Cel);
    PutLittleEndian16(frame_, 0);  // the layer
    PutLittleEndian16(frame_, place.X);
    PutLittleEndian16(frame_, place.Y);
    frame_.push_back(255);  // opaque
    PutLittleEndian16(frame_, linked ? CelType::Linked : CelType::CompressedImage);
    PutLittleEndian16(frame_, 0);  // in the layer's own order
    PutZeros(frame_, 5);
    if (linked) {
        PutLittleEndian16(frame_, celOfPrevious_);
    } else {
        PutLittleEndian16(frame_, place.Width);
        PutLittleEndian16(frame_, place.Height);
        TVectorOutput compressed(frame_);
        deflate_.Begin(compressed);
        TScaledRows rows(frame, frame.Place, canvas_.Scale);
        for (std::uint32_t y = 0; y < place.Height; ++y) deflate_.Write(std::span(rows.Row(y), place.Width));
        deflate_.Finish();
        celOfPrevious_ = framesWritten_;
    }
    EndChunk();
    previousHasCel_ = true;
}

void TAsepriteWriter::Add(const TCanvasFrame& frame, std::uint32_t ticks)
{
    frame_.assign(FrameHeaderSize, 0);
    chunks_ = 0;
    if (framesWritten_ == 0) PutFirstFrameChunks();
    if (!frame.Place.Empty())
        PutCel(frame);
    else
        previousHasCel_ = false;
    previous_.Keep(frame);

    TLittleEndianWriter header(frame_.data());
    header.Put32(static_cast<std::uint32_t>(frame_.size()));
    header.Put16(0xF1FA);
    // Both counts, equal: Aseprite reads the old one, other readers the new one.
    header.Put16(static_cast<std::uint16_t>(std::min<std::uint32_t>(chunks_, 0xFFFF)));
    const std::uint64_t milliseconds = Duration(elapsedTicks_, elapsedTicks_ + ticks, canvas_.TicksPerSecond, 1000);
    header.Put16(static_cast<std::uint16_t>(std::min<std::uint64_t>(milliseconds, 0xFFFF)));
    header.Put16(0);
    header.Put32(chunks_);
    elapsedTicks_ += ticks;

    size_ += frame_.size();
    if (size_ > MostFileSize)
        throw Exception("an Aseprite file counts its size in 32 bits, and this one would pass 4 GiB");
    buffered_.Pass(frame_);
    ++framesWritten_;
}

void TAsepriteWriter::Finish()
{
    buffered_.Flush();
    std::uint8_t size[4];
    TLittleEndianWriter(size).Put32(static_cast<std::uint32_t>(size_));
    out_.Overwrite(0, size);
}
