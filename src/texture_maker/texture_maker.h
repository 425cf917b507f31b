// The texture maker: the catalogue's 13 TGA files painted procedurally from fixed seeds, the same bytes on every
// system. Plain C++ making no GL call: the build's generator and the page's program both run it.
#pragma once

#include <string>
#include <vector>

struct MadeTextureFile {
    std::string name;                // file name in the texture folder, "herbe0.tga"
    std::vector<unsigned char> bytes; // the whole file
};

std::vector<MadeTextureFile> makeTextureFiles(int part = 0, int parts = 1); // in texture_files.h's order: every file, or those of the textures falling to part of parts made side by side, the work shared about evenly
