// libFuzzer target for the overlay's font: each input goes through the checks and, when they take it, through the
// atlas building that stb_truetype does (outlines, packing, rasterising). A crash or a sanitizer report fails the run:
// the checks must refuse whatever stb would read out of bounds or overflow on.
#include "overlay/overlay_text.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<unsigned char> font(data, data + size);
    if (!fontFileProblem(font).empty())
        return 0;
    std::vector<unsigned char> alpha;
    buildFontAtlas(font, alpha);
    return 0;
}
