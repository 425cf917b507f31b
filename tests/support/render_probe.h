// Render probes: re-draw parts of the last frame under the frame's camera to map what covered which pixel.
#pragma once

#include <functional>
#include <vector>

void withFrameCamera(const std::function<void()> &draw); // draw under the camera transform the frame used
bool projectToWindow(const float point[3], float &x, float &y); // window pixel of a world point; false if behind
// Per pixel (bottom row first), how many fragments of draw landed there (saturating). With visibleOnly,
// only fragments whose depth equals the frame's depth count: the pixels where draw is the visible surface.
// Colour and depth buffers are left untouched; the stencil buffer holds the counts afterwards.
std::vector<unsigned char> coverageMap(const std::function<void()> &draw, bool visibleOnly);
