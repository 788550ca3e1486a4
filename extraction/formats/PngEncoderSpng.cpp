// PNG by libspng.
#include "PngEncoder.h"

#include "Failures.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

namespace {

struct TContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

// Measured on sprites: level 1 takes 60% of level 6's time for files 1%
// larger, and level 9 thirteen times as long for 0.6% less.
constexpr int CompressionLevel = 1;

void Check(int result)
{
    // Only memory can fail here: every setting is valid by construction.
    if (result != 0) throw EOutOfMemory();
}

// Row by row, each made as it is encoded.
void EncodeScaledRows(spng_ctx* png, const TIndexedPicture& picture)
{
    Check(spng_encode_image(png, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE));
    std::vector<std::uint8_t> row(picture.ScaledWidth());
    for (std::uint32_t y = 0; y < picture.ScaledHeight(); ++y) {
        picture.ScaledRow(y, row.data());
        const int result = spng_encode_row(png, row.data(), row.size());
        if (result != SPNG_EOI) Check(result);
    }
}

}

std::vector<std::uint8_t> EncodePng(const TIndexedPicture& picture)
{
    const std::unique_ptr<spng_ctx, TContextDeleter> context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context) throw EOutOfMemory();
    spng_ctx* png = context.get();
    Check(spng_set_option(png, SPNG_ENCODE_TO_BUFFER, 1));
    Check(spng_set_option(png, SPNG_IMG_COMPRESSION_LEVEL, CompressionLevel));
    // Indices are no intensities: filtering them makes nothing smaller.
    Check(spng_set_option(png, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE));

    spng_ihdr header{};
    header.width = picture.ScaledWidth();
    header.height = picture.ScaledHeight();
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_INDEXED;
    Check(spng_set_ihdr(png, &header));

    spng_plte colours{};
    colours.n_entries = static_cast<std::uint32_t>(picture.Colours.size());
    for (std::size_t i = 0; i < picture.Colours.size(); ++i)
        colours.entries[i] = {picture.Colours[i][0], picture.Colours[i][1], picture.Colours[i][2], 255};
    Check(spng_set_plte(png, &colours));
    if (picture.TransparentIndex0) {
        spng_trns transparency{};
        transparency.n_type3_entries = 1;  // the entries after it stay opaque
        transparency.type3_alpha[0] = 0;
        Check(spng_set_trns(png, &transparency));
    }

    if (picture.Scale == 1) {
        const std::size_t size = std::size_t{picture.Width} * picture.Height;
        Check(spng_encode_image(png, picture.Indices, size, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE));
    } else {
        EncodeScaledRows(png, picture);
    }
    std::size_t length = 0;
    int error = 0;
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> bytes(
        static_cast<std::uint8_t*>(spng_get_png_buffer(png, &length, &error)), &std::free);
    if (!bytes) throw EOutOfMemory();
    return {bytes.get(), bytes.get() + length};
}
