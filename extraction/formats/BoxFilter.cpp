#include "BoxFilter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The weights' fixed point: 22 bits below the point leave room for 8 bits
// of colour times the sum of the weights, as Pillow keeps them.
constexpr int PrecisionBits = 22;
constexpr std::int64_t Half = std::int64_t{1} << (PrecisionBits - 1);

// `from` pixels of a side onto `to`, in Pillow's arithmetic to the last
// rounding: each box is `from / to` pixels wide, and holds the pixels whose
// centres lie in it.
TBoxFilter::TBoxes Boxes(std::uint32_t from, std::uint32_t to)
{
    TBoxFilter::TBoxes boxes;
    const double scale = static_cast<double>(from) / to, support = 0.5 * scale, perPixel = 1.0 / scale;
    boxes.First.reserve(to);
    boxes.Weights.reserve(to);
    for (std::uint32_t box = 0; box < to; ++box) {
        const double centre = (box + 0.5) * scale;
        // Pillow truncates x + 0.5; x is never negative here, so that is floor(x + 0.5).
        const auto first = static_cast<std::uint32_t>(std::max(0.0, std::floor(centre - support + 0.5)));
        const auto end = std::min(static_cast<std::uint32_t>(std::floor(centre + support + 0.5)), from);
        std::vector<double> inside;
        inside.reserve(end - first);
        double total = 0;
        for (std::uint32_t i = first; i < end; ++i) {
            const double at = (i - centre + 0.5) * perPixel;
            inside.push_back(at > -0.5 && at <= 0.5 ? 1.0 : 0.0);
            total += inside.back();
        }
        std::vector<std::int32_t> weights(inside.size());
        for (std::size_t i = 0; i < inside.size(); ++i)
            weights[i] =
                static_cast<std::int32_t>(std::floor(0.5 + (total > 0 ? inside[i] / total : 0) * (1 << PrecisionBits)));
        boxes.First.push_back(first);
        boxes.Weights.push_back(std::move(weights));
    }
    return boxes;
}

std::uint32_t End(const TBoxFilter::TBoxes& boxes, std::uint32_t box)
{
    return boxes.First[box] + static_cast<std::uint32_t>(boxes.Weights[box].size());
}

std::uint8_t Clipped(std::int64_t sum)
{
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(sum >> PrecisionBits, 0, 255));
}

// colour * alpha / 255, rounded.
std::uint8_t Premultiplied(unsigned colour, unsigned alpha)
{
    const unsigned product = colour * alpha + 128;
    return static_cast<std::uint8_t>(((product >> 8) + product) >> 8);
}

}

TBoxFilter::TBoxFilter(std::uint32_t width, std::uint32_t height, std::uint32_t toWidth, std::uint32_t toHeight)
    : toWidth_(toWidth), across_(Boxes(width, toWidth)), down_(Boxes(height, toHeight)),
      acrossRow_(std::size_t{toWidth} * 4), sums_(std::size_t{toWidth} * 4 * 2, Half),
      shrunk_(std::size_t{toWidth} * toHeight * 4)
{
}

void TBoxFilter::AddRow(const std::uint8_t* rgba)
{
    for (std::uint32_t x = 0; x < toWidth_; ++x) {
        std::int64_t sums[4] = {Half, Half, Half, Half};
        const std::vector<std::int32_t>& weights = across_.Weights[x];
        const std::uint8_t* pixel = rgba + std::size_t{across_.First[x]} * 4;
        for (const std::int32_t weight : weights) {
            for (int c = 0; c < 3; ++c) sums[c] += std::int64_t{Premultiplied(pixel[c], pixel[3])} * weight;
            sums[3] += std::int64_t{pixel[3]} * weight;
            pixel += 4;
        }
        for (int c = 0; c < 4; ++c) acrossRow_[std::size_t{x} * 4 + static_cast<std::size_t>(c)] = Clipped(sums[c]);
    }
    // A row lies in one box, or where rounding lets two boxes meet, in two.
    const std::uint32_t row = rowsIn_++;
    for (std::uint32_t open = 0; open < 2; ++open) {
        const std::uint32_t box = rowsOut_ + open;
        if (box >= down_.First.size() || row < down_.First[box] || row >= End(down_, box)) continue;
        const std::int64_t weight = down_.Weights[box][row - down_.First[box]];
        std::int64_t* sums = sums_.data() + std::size_t{open} * toWidth_ * 4;
        for (std::size_t i = 0; i < acrossRow_.size(); ++i) sums[i] += acrossRow_[i] * weight;
    }
    while (rowsOut_ < down_.First.size() && End(down_, rowsOut_) <= rowsIn_) FinishRow(rowsOut_++);
}

void TBoxFilter::FinishRow(std::uint32_t y)
{
    std::uint8_t* out = shrunk_.data() + std::size_t{y} * toWidth_ * 4;
    for (std::size_t x = 0; x < toWidth_; ++x, out += 4) {
        const std::int64_t* sums = sums_.data() + x * 4;
        const unsigned alpha = Clipped(sums[3]);
        // The colours taken back from their weighting by opacity.
        for (int c = 0; c < 3; ++c) {
            const unsigned weighted = Clipped(sums[c]);
            out[c] = static_cast<std::uint8_t>(alpha == 0 || alpha == 255 ? weighted
                                                                          : std::min(255u, 255u * weighted / alpha));
        }
        out[3] = static_cast<std::uint8_t>(alpha);
    }
    // The next box's sums come first now.
    const auto next = sums_.begin() + static_cast<std::ptrdiff_t>(std::size_t{toWidth_} * 4);
    std::copy(next, sums_.end(), sums_.begin());
    std::fill(next, sums_.end(), Half);
}
