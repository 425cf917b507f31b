// Texture generator: writes the 13 catalogue images the texture maker paints as TGA files into a folder.
#include "texture_maker/texture_maker.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

static bool writeFile(const std::string &path, const std::vector<unsigned char> &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

// mkdir -p: every missing folder along the path.
static bool makeFolders(const std::string &path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    mkdir(path.c_str(), 0755);
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// make_textures <folder>: runs at build time; exits 1 if it cannot write.
int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_textures OUTPUT_FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    if (!makeFolders(folder)) {
        fprintf(stderr, "make_textures: cannot create the folder %s (%s)\n", folder.c_str(), strerror(errno));
        return 1;
    }
    for (const MadeTextureFile &file : makeTextureFiles()) {
        std::string path = folder + "/" + file.name;
        if (!writeFile(path, file.bytes)) {
            fprintf(stderr, "make_textures: cannot write %s (%s)\n", path.c_str(), strerror(errno));
            return 1;
        }
    }
    return 0;
}
