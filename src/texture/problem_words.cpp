// Texture problems in words: why one file of the catalogue did not load, as the user reads it.
#include "messages/messages.h"
#include "texture/texture.h"

#include <cstring>

// The words for a file that was there but could not be used; path names it.
// TRANSLATORS: these messages begin with the path of a texture file.
static std::string unusableFileWords(const TgaProblem &problem, const char *path)
{
    switch (problem.reason) {
    case tgaReasonNoPermission: return formatMessage(tr("%s: permission denied"), path);
    case tgaReasonNotRegular: return formatMessage(tr("%s: not a regular file"), path);
    case tgaReasonEmpty: return formatMessage(tr("%s: the file is empty"), path);
    case tgaReasonHeaderCut: return formatMessage(tr("%s: not a TGA image (shorter than a TGA header)"), path);
    case tgaReasonNotTga: return formatMessage(tr("%s: not a TGA image"), path);
    case tgaReasonCompressed: return formatMessage(tr("%s: compressed TGA images are not supported"), path);
    case tgaReasonColourMapped: return formatMessage(tr("%s: colour-mapped TGA images are not supported"), path);
    case tgaReasonGreyscale: return formatMessage(tr("%s: greyscale TGA images are not supported"), path);
    case tgaReasonBadSide:
        return formatMessage(tr("%s: size %dx%d, each side must be a power of two from %d to %d"), path,
                             problem.width, problem.height, minTextureSide, maxTextureSide);
    case tgaReasonBadDepth:
        return formatMessage(tr("%s: %d bits per pixel, 24 or 32 expected"), path, problem.bitsPerPixel);
    case tgaReasonPixelsCut:
        return formatMessage(tr("%s: the file is cut short: %lld bytes of pixel data, %lld expected"), path,
                             problem.pixelBytes, problem.expectedBytes);
    case tgaReasonNoMemory:
        return formatMessage(tr("%s: not enough memory for %lld bytes of pixel data"), path, problem.expectedBytes);
    default: return formatMessage(tr("%s: cannot be opened: %s"), path, strerror(problem.error));
    }
}

std::string tgaProblemWords(const TgaProblem &problem, const std::string &folder, const std::string &fileName)
{
    // TRANSLATORS: a texture file name, then the folder it was looked for in.
    if (problem.reason == tgaReasonNotFound)
        return formatMessage(tr("%s: not found in %s"), fileName.c_str(), folder.c_str());
    return unusableFileWords(problem, (folder + "/" + fileName).c_str());
}
