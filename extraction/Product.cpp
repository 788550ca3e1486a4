#include "Product.h"

#include "Failures.h"

#include <cmath>

namespace {

TPictureFormat FormatNamed(const std::string& name)
{
    if (name == "bmp") return TPictureFormat::Bitmap;
    if (name == "png") return TPictureFormat::Png;
    if (name == "gif") return TPictureFormat::Gif;
    if (name == "apng") return TPictureFormat::AnimatedPng;
    throw EUsage("--format is bmp, png, gif or apng, not \"" + name + "\"");
}

bool IsAnimation(TPictureFormat format)
{
    return format == TPictureFormat::Gif || format == TPictureFormat::AnimatedPng;
}

// Browsers show a GIF delay under 2 hundredths of a second as 10.
std::uint32_t CheckedFps(double fps)
{
    if (!(fps >= 1 && fps <= 50 && std::floor(fps) == fps)) throw EUsage("--fps is a whole number from 1 to 50");
    return static_cast<std::uint32_t>(fps);
}

std::uint32_t CheckedPadding(double padding)
{
    if (!(padding >= 0 && padding <= 1024 && std::floor(padding) == padding))
        throw EUsage("--padding is a whole number from 0 to 1024");
    return static_cast<std::uint32_t>(padding);
}

}

TProduct CheckedProduct(const TRequest& request)
{
    TProduct product;
    if (!request.Format.empty()) product.Format = FormatNamed(request.Format);
    if (request.Sheet && request.Listing) throw EUsage("--sheet and --list do not go together");
    if (request.Padding && !request.Sheet) throw EUsage("--padding goes with --sheet");
    if (request.Fps && (!IsAnimation(product.Format) || request.Sheet || request.Listing))
        throw EUsage("--fps goes with --format gif or apng");
    if (request.Sheet) {
        if (product.Format != TPictureFormat::Png && !request.Format.empty())
            throw EUsage("--sheet is a PNG picture: it goes with --format png or none");
        product.Kind = TProductKind::Sheet;
        product.Format = TPictureFormat::Png;
        if (request.Padding) product.Padding = CheckedPadding(*request.Padding);
    } else if (request.Listing) {
        product.Kind = TProductKind::Listing;
    } else if (IsAnimation(product.Format)) {
        product.Kind = TProductKind::Animation;
        if (request.Fps) product.Fps = CheckedFps(*request.Fps);
    }
    if (request.Transparent && product.Format == TPictureFormat::Bitmap)
        throw EUsage("--transparent goes with --format png, gif or apng, or --sheet");
    product.TransparentRuns = request.Transparent;
    return product;
}
