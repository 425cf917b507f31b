// The texture files in load order: file name without .tga, texture number, mipmap level. A data table, no guard.
// Read three ways: the catalogue loads it, make_textures writes it, CMake lists the build outputs from it (one
// entry a line). Every level above 0 directly follows the level below it, for make_textures.
TEXTURE_FILE(herbe0, textureGrass, 0)
TEXTURE_FILE(herbe1, textureGrass, 1)
TEXTURE_FILE(herbe2, textureGrass, 2)
TEXTURE_FILE(herbe3, textureGrass, 3)
TEXTURE_FILE(ciel, textureSky, 0)
TEXTURE_FILE(caillou, texturePebbles, 0)
TEXTURE_FILE(pierres, textureStones, 0)
TEXTURE_FILE(lattes, texturePlanks, 0)
TEXTURE_FILE(marbre0, textureMarble, 0)
TEXTURE_FILE(marbre1, textureMarble, 1)
TEXTURE_FILE(marbre2, textureMarble, 2)
TEXTURE_FILE(marbre3, textureMarble, 3)
TEXTURE_FILE(water, textureWater, 0)
