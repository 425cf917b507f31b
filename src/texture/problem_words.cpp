// Texture problems in words: why the files of the catalogue did not load, as the user reads it, each kind of
// failure said once.
#include "messages/messages.h"
#include "texture/texture.h"

#include <cstring>

// Why a file that was there could not be used, without its name.
static std::string unusableFileWords(const TgaProblem &problem)
{
    switch (problem.reason) {
    case tgaReasonNoPermission: return tr("permission denied");
    case tgaReasonNotRegular: return tr("not a regular file");
    case tgaReasonEmpty: return tr("the file is empty");
    case tgaReasonHeaderCut: return tr("not a TGA image (shorter than a TGA header)");
    case tgaReasonNotTga: return tr("not a TGA image");
    case tgaReasonCompressed: return tr("compressed TGA images are not supported");
    case tgaReasonColourMapped: return tr("colour-mapped TGA images are not supported");
    case tgaReasonGreyscale: return tr("greyscale TGA images are not supported");
    case tgaReasonBadSide:
        return formatMessage(tr("size %dx%d, each side must be a power of two from %d to %d"), problem.width,
                             problem.height, minTextureSide, maxTextureSide);
    case tgaReasonBadDepth: return formatMessage(tr("%d bits per pixel, 24 or 32 expected"), problem.bitsPerPixel);
    case tgaReasonPixelsCut:
        return formatMessage(tr("the file is cut short: %lld bytes of pixel data, %lld expected"), problem.pixelBytes,
                             problem.expectedBytes);
    case tgaReasonNoMemory:
        return formatMessage(tr("not enough memory for %lld bytes of pixel data"), problem.expectedBytes);
    default: return formatMessage(tr("cannot be opened: %s"), strerror(problem.error));
    }
}

// The words for files that failed the same way: one file by its path, several by their names in the folder, the
// whole catalogue once. files holds the names, comma-separated.
static std::string groupWords(int notFound, const std::string &reason, const std::string &folder,
                              const std::string &files, int fileCount)
{
    std::string shownFolder = shownPath(folder);
    if (notFound && fileCount == textureFileCount)
        return formatMessage(tr("none of the %d texture files was found in %s"), textureFileCount, shownFolder.c_str());
    // TRANSLATORS: a texture file name (or several, comma-separated), then the folder it was looked for in.
    if (notFound)
        return formatMessage(tr("%s: not found in %s"), files.c_str(), shownFolder.c_str());
    if (fileCount == textureFileCount)
        // TRANSLATORS: the folder, then why none of its texture files could be used.
        return formatMessage(tr("none of the %d texture files in %s could be used: %s"), textureFileCount,
                             shownFolder.c_str(), reason.c_str());
    if (fileCount > 1)
        // TRANSLATORS: texture file names, comma-separated, then their folder, then why they could not be used.
        return formatMessage(tr("%s in %s: %s"), files.c_str(), shownFolder.c_str(), reason.c_str());
    // TRANSLATORS: the path of a texture file, then why it could not be used.
    return formatMessage(tr("%s: %s"), shownPath(folder + "/" + files).c_str(), reason.c_str());
}

std::string tgaProblemWords(const TgaProblem &problem, const std::string &folder, const std::string &fileName)
{
    return textureProblemWords({{fileName, problem}}, folder).front();
}

std::vector<std::string> textureProblemWords(const std::vector<TextureFailure> &failures, const std::string &folder)
{
    struct Group {
        int notFound;
        std::string reason;
        std::string files;
        int fileCount;
    };
    std::vector<Group> groups;
    for (const TextureFailure &failure : failures) {
        int notFound = failure.problem.reason == tgaReasonNotFound;
        std::string reason = notFound ? "" : unusableFileWords(failure.problem);
        Group *group = nullptr;
        for (Group &known : groups)
            group = known.notFound == notFound && known.reason == reason ? &known : group;
        if (group == nullptr) {
            groups.push_back({notFound, reason, "", 0});
            group = &groups.back();
        }
        group->files += (group->fileCount++ > 0 ? ", " : "") + failure.fileName;
    }
    std::vector<std::string> words;
    for (const Group &group : groups)
        words.push_back(groupWords(group.notFound, group.reason, folder, group.files, group.fileCount));
    return words;
}
