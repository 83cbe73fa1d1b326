/*
 * Holds the one shared 16-colour table, built on the first call and returned by reference;
 * Framebuffer::rgb indexes it with a colour's low four bits.
 */
#include "platform/graphics/framebuffer.h"

namespace mrl {

const std::array<Rgb, 16>& standardPalette() {
    static const std::array<Rgb, 16> palette{{
        {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
        {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
        {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
        {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
    }};
    return palette;
}

}  // namespace mrl
