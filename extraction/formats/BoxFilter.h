// A picture shrunk by a box filter, as a thumbnail wants it, and as
// Pillow's resize with its BOX filter makes it: a pixel of the smaller
// picture is the mean of the pixels whose centres lie in its box, each
// colour weighted by its opacity, so that see-through pixels lend it none.
// Each box's rows are whole rows of the picture, so rows go in one at a
// time and each is done with at once: memory holds the smaller picture and
// a row, never the picture.
#pragma once

#include <cstdint>
#include <vector>

class TBoxFilter {
public:
    // A picture of width x height onto toWidth x toHeight, neither side larger.
    TBoxFilter(std::uint32_t width, std::uint32_t height, std::uint32_t toWidth, std::uint32_t toHeight);

    // The next row of the picture, top first: width pixels of red, green,
    // blue and alpha.
    void AddRow(const std::uint8_t* rgba);
    // Row y of the smaller picture, toWidth pixels of RGBA, once its box's
    // rows are in.
    const std::uint8_t* Row(std::uint32_t y) const { return shrunk_.data() + std::size_t{y} * toWidth_ * 4; }

    // For one side: each smaller pixel's box, from its first larger pixel,
    // and the weights of the pixels in it, in fixed point, adding up to one.
    struct TBoxes {
        std::vector<std::uint32_t> First;
        std::vector<std::vector<std::int32_t>> Weights;
    };

private:
    void FinishRow(std::uint32_t y);

    std::uint32_t toWidth_;
    TBoxes across_, down_;
    std::vector<std::uint8_t> acrossRow_;  // the row shrunk across, opacity-weighted
    std::vector<std::int64_t> sums_;       // the box's rows added up so far
    std::vector<std::uint8_t> shrunk_;
    std::uint32_t rowsIn_ = 0, rowsOut_ = 0;
};
