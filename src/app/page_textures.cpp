// The page's texture program (vorlane-textures.wasm): the texture maker's files laid out in one block, which the page
// makes in a worker while the main program loads, keeps for later visits and writes into the program's folder.
#include "texture_maker/texture_maker.h"

#include <cstddef>
#include <cstdint>

static std::vector<unsigned char> archive; // the last block made, until the next call

static void putLength(std::vector<unsigned char> &out, size_t length)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back((unsigned char)(length >> shift));
}

// The page reads this layout (web/vorlane-textures.js.in): the number of files, then each file's name and bytes,
// each preceded by its length; lengths are 32 bits, little-endian.
static std::vector<unsigned char> archiveOf(const std::vector<MadeTextureFile> &files)
{
    std::vector<unsigned char> out;
    putLength(out, files.size());
    for (const MadeTextureFile &file : files) {
        putLength(out, file.name.size());
        out.insert(out.end(), file.name.begin(), file.name.end());
        putLength(out, file.bytes.size());
        out.insert(out.end(), file.bytes.begin(), file.bytes.end());
    }
    return out;
}

// Makes the texture files that fall to part of parts (makeTextureFiles); returns the block, valid until the next call.
extern "C" const unsigned char *vorlaneTextureArchive(int part, int parts)
{
    archive = archiveOf(makeTextureFiles(part, parts));
    return archive.data();
}

// The bytes of the block the last call made.
extern "C" size_t vorlaneTextureArchiveBytes()
{
    return archive.size();
}
