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

std::uint32_t Checked(double value, const TRange& range, const char* option)
{
    if (!(value >= range.Least && value <= range.Most && std::floor(value) == value))
        throw EUsage(std::string(option) + " is a whole number from " + std::to_string(range.Least) + " to " +
                     std::to_string(range.Most));
    return static_cast<std::uint32_t>(value);
}

}

TProduct CheckedProduct(const TRequest& request)
{
    TProduct product;
    if (!request.Format.empty()) product.Format = FormatNamed(request.Format);
    if (request.Sheet && request.Listing) throw EUsage("--sheet and --list do not go together");
    if (request.Json && !request.Listing) throw EUsage("--json goes with --list");
    if (request.Padding && !request.Sheet) throw EUsage("--padding goes with --sheet");
    if (request.Fps && (!IsAnimation(product.Format) || request.Sheet || request.Listing))
        throw EUsage("--fps goes with --format gif or apng");
    if (request.Sheet) {
        if (product.Format != TPictureFormat::Png && !request.Format.empty())
            throw EUsage("--sheet is a PNG picture: it goes with --format png or none");
        product.Kind = TProductKind::Sheet;
        product.Format = TPictureFormat::Png;
        if (request.Padding) product.Padding = Checked(*request.Padding, PaddingRange, "--padding");
    } else if (request.Listing) {
        product.Kind = TProductKind::Listing;
        product.Json = request.Json;
    } else if (IsAnimation(product.Format)) {
        product.Kind = TProductKind::Animation;
        if (request.Fps) product.Fps = Checked(*request.Fps, FpsRange, "--fps");
    }
    if (request.Transparent && product.Format == TPictureFormat::Bitmap)
        throw EUsage("--transparent goes with --format png, gif or apng, or --sheet");
    product.TransparentRuns = request.Transparent;
    return product;
}
