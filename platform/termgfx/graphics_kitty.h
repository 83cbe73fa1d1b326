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
// The largest base64 payload of one escape sequence.
constexpr std::size_t kKittyChunkBytes = 4096;

std::string base64Encode(const std::vector<std::uint8_t>& data);

// Sends `png` as image kKittyImageId and shows it scaled to cols x rows cells
// from the cursor, without moving the cursor and with the terminal's answers
// suppressed (they would otherwise arrive as keys).
std::string kittyTransmitPng(const std::vector<std::uint8_t>& png, int cols, int rows);

// Deletes image kKittyImageId with its placements and data.
std::string kittyDeleteImage();

}  // namespace mrl
