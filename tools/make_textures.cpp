// Texture generator. (stub, to be written)
#include <cstdio>
#include <string>
int main(int argc, char **argv)
{
    if (argc < 2) return 2;
    const char *names[] = {"herbe0", "herbe1", "herbe2", "herbe3", "ciel", "water", "pierres", "caillou", "lattes", "marbre0", "marbre1", "marbre2", "marbre3"};
    std::string dir = argv[1];
    std::string cmd = "mkdir -p '" + dir + "'";
    if (system(cmd.c_str()) != 0) return 1;
    for (const char *n : names) { FILE *f = fopen((dir + "/" + n + ".tga").c_str(), "wb"); if (f) fclose(f); }
    return 0;
}
