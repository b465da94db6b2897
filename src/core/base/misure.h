// Window measures are given in twips; on the screen 15 twips make a pixel
// (96 pixels to the inch; Qt scales that pixel for the screen's density).
// Every window converts through these two, rounded to the nearest pixel.
#pragma once

namespace tarvo {

constexpr int twip_a_pixel(int twip) { return twip >= 0 ? (twip + 7) / 15 : -((7 - twip) / 15); }
constexpr int pixel_a_twip(int pixel) { return pixel * 15; }

}  // namespace tarvo
