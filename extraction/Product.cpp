#include "Product.h"

#include "Failures.h"

#include <cmath>

namespace {

TPictureFormat FormatNamed(const std::string& name)
{
    if (name == "bmp") return TPictureFormat::Bitmap;
    if (name == "png") return TPictureFormat::Png;
    throw EUsage("--format is bmp or png, not \"" + name + "\"");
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
    if (request.Sheet) {
        if (product.Format != TPictureFormat::Png && !request.Format.empty())
            throw EUsage("--sheet is a PNG picture: it goes with --format png or none");
        product.Kind = TProductKind::Sheet;
        product.Format = TPictureFormat::Png;
        if (request.Padding) product.Padding = CheckedPadding(*request.Padding);
    } else if (request.Listing) {
        product.Kind = TProductKind::Listing;
    }
    if (request.Transparent && product.Format != TPictureFormat::Png)
        throw EUsage("--transparent goes with --format png or --sheet");
    product.TransparentRuns = request.Transparent;
    return product;
}
