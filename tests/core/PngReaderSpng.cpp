/*
 * Decodes a PNG held in memory with libspng into rows of RGBA pixels. The calls pass through one
 * context and a failing step throws its message, except the last query, where failure is an
 * answer.
 */
#include "PngReader.h"

#include <spng.h>

#include <memory>
#include <stdexcept>

namespace {

void Check(int result)
{
    if (result != 0) throw std::runtime_error(spng_strerror(result));
}

}

TDecodedPng DecodePng(const TBytes& png)
{
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(0), &spng_ctx_free);
    Check(spng_set_png_buffer(context.get(), png.data(), png.size()));
    spng_ihdr header{};
    Check(spng_get_ihdr(context.get(), &header));
    std::size_t size = 0;
    Check(spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &size));
    TDecodedPng decoded{header.width, header.height, std::vector<std::array<std::uint8_t, 4>>(size / 4), false};
    // SPNG_DECODE_TRNS turns a transparency chunk into alpha; without it such pixels would come
    // out opaque.
    Check(spng_decode_image(context.get(), decoded.Pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS));
    spng_trns transparency{};
    // A nonzero result here means no transparency chunk, so it bypasses Check.
    decoded.CarriesTransparency = spng_get_trns(context.get(), &transparency) == 0 ||
                                  header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
                                  header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA;
    return decoded;
}
