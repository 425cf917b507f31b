// The page's textures: the texture maker writes the catalogue's files into the program's folder in the page's memory,
// where the desktop's search finds them, so the page downloads none.
#include "platform/toolkit.h"
#include "texture_maker/texture_maker.h"

#include <string>

// Called by the page (vorlane-page.js) once the runtime is up, before main; a failed write leaves the file missing,
// which the texture report then names as on the desktop.
extern "C" void vorlaneMakeTextures()
{
    std::string folder = executableFolder() + "/textures";
    makeFolder(folder);
    for (const MadeTextureFile &file : makeTextureFiles())
        writeNewFile(folder + "/" + file.name, file.bytes);
}
