/*
 * Turns a PNG into the escape sequences that make a kitty terminal show it, and builds the one
 * that removes it. kittyTransmitPng encodes the bytes with base64Encode and cuts the text into
 * chunks, the first of which also carries the keys from placementKeys. No state is kept between
 * calls: the fixed image id ties a later delete to the picture sent.
 */
#include "platform/termgfx/graphics_kitty.h"

#include <algorithm>

namespace mrl {

std::string base64Encode(const std::vector<std::uint8_t>& data) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const unsigned v = unsigned{data[i]} << 16 | unsigned{data[i + 1]} << 8 | data[i + 2];
        out += kDigits[v >> 18 & 63];
        out += kDigits[v >> 12 & 63];
        out += kDigits[v >> 6 & 63];
        out += kDigits[v & 63];
    }
    // One or two leftover bytes still give four characters, padded with '=': the single byte 0x4D
    // makes v 0x4D0000, digits 19 and 16, so "TQ==".
    if (const std::size_t rest = data.size() - i; rest > 0) {
        const unsigned v = unsigned{data[i]} << 16 | (rest == 2 ? unsigned{data[i + 1]} << 8 : 0u);
        out += kDigits[v >> 18 & 63];
        out += kDigits[v >> 12 & 63];
        out += rest == 2 ? kDigits[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

namespace {

std::string placementKeys(const KittyPlacement& place) {
    std::string keys;
    if (place.cols > 0 && place.rows > 0) keys += ",c=" + std::to_string(place.cols) + ",r=" + std::to_string(place.rows);
    if (place.offsetX > 0) keys += ",X=" + std::to_string(place.offsetX);
    if (place.offsetY > 0) keys += ",Y=" + std::to_string(place.offsetY);
    return keys;
}

}  // namespace

std::string kittyTransmitPng(const std::vector<std::uint8_t>& png, const KittyPlacement& place) {
    const std::string payload = base64Encode(png);
    std::string out;
    out.reserve(payload.size() + payload.size() / kKittyChunkBytes * 16 + 96);
    std::size_t pos = 0;
    bool first = true;
    // Runs once even for an empty payload, so a closing m=0 is sent in every case. A payload of
    // 5000 characters goes out as 4096 with m=1, then 904 with m=0.
    do {
        const std::size_t n = std::min(kKittyChunkBytes, payload.size() - pos);
        const bool more = pos + n < payload.size();
        out += "\x1b_G";
        if (first) {
            // a=T: transmit and show; f=100: PNG; C=1: cursor stays; q=2: no answers.
            out += "a=T,f=100,i=" + std::to_string(kKittyImageId) + placementKeys(place) + ",C=1,q=2,";
            first = false;
        } else {
            out += "q=2,";
        }
        out += more ? "m=1;" : "m=0;";
        out.append(payload, pos, n);
        out += "\x1b\\";
        pos += n;
    } while (pos < payload.size());
    return out;
}

std::string kittyDeleteImage() { return "\x1b_Ga=d,d=I,i=" + std::to_string(kKittyImageId) + ",q=2\x1b\\"; }

}  // namespace mrl
