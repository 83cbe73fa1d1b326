#pragma once
// The graphics screen through the kitty graphics protocol: the PNG of the
// frame sent in base64 chunks and placed over the terminal's cell area.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/framebuffer.h"

namespace mrl {

// The image id under which the graphics screen is sent (and deleted).
constexpr int kKittyImageId = 1;
// zlib's level for the pictures sent to kitty, chosen by measurement on the
// chart screen (bench_termgfx BM_PngLevel): bytes against encoding time.
constexpr int kKittyPngLevel = 8;
// The largest base64 payload of one escape sequence.
constexpr std::size_t kKittyChunkBytes = 4096;

std::string base64Encode(const std::vector<std::uint8_t>& data);

// Where the picture goes from the cursor's cell: cols x rows cells when they
// are given (the terminal scales the picture to them), otherwise at its own
// pixel size; offsetX/offsetY pixels into the cell.
struct KittyPlacement {
    int cols = 0, rows = 0;
    int offsetX = 0, offsetY = 0;
};

// Sends `png` as image kKittyImageId and shows it at `place`, without moving
// the cursor and with the terminal's answers suppressed (they would
// otherwise arrive as keys).
std::string kittyTransmitPng(const std::vector<std::uint8_t>& png, const KittyPlacement& place);

// Deletes image kKittyImageId with its placements and data.
std::string kittyDeleteImage();

}  // namespace mrl
