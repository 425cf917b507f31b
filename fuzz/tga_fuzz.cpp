// libFuzzer target for the TGA reader: each input is written to a file and loaded end to end, upload included,
// into a headless GL context. A crash, a sanitizer report, a file descriptor left open or a reason that contradicts
// the code fails the run.
#include "platform/toolkit.h"
#include "proc_status.h"
#include "texture/texture.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

static char inputPath[] = "/tmp/vorlane_tga_fuzz_XXXXXX";

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setDisplayMode(modeRgb | modeDepth16 | modeStencil);
    setWindowRect(0, 0, 16, 16);
    openWindow("tga_fuzz");
    int descriptor = mkstemp(inputPath);
    if (descriptor < 0) {
        perror("mkstemp");
        exit(1);
    }
    close(descriptor);
    return 0;
}

// The code each recorded reason belongs to, in the order the reasons are declared.
static int codeOfReason(int reason)
{
    if (reason == tgaReasonNone)
        return tgaOk;
    if (reason <= tgaReasonOpenFailed)
        return tgaCannotOpen;
    if (reason <= tgaReasonGreyscale)
        return tgaBadType;
    if (reason == tgaReasonBadSide)
        return tgaBadSize;
    return reason == tgaReasonBadDepth ? tgaBadDepth : tgaShortPixels;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *file = fopen(inputPath, "wb");
    if (file == nullptr || fwrite(data, 1, size, file) != size || fclose(file) != 0)
        abort();
    int descriptors = openDescriptors();
    int code = loadTgaTexture(inputPath, 1, size % 4); // the level varies with the input so all four are used
    if (openDescriptors() != descriptors) {
        fprintf(stderr, "tga_fuzz: a file descriptor was left open (code %d)\n", code);
        abort();
    }
    if (code != tgaOk && (code < tgaCannotOpen || code > tgaShortPixels)) {
        fprintf(stderr, "tga_fuzz: unexpected code %d\n", code);
        abort();
    }
    if (codeOfReason(tgaProblem.reason) != code) {
        fprintf(stderr, "tga_fuzz: reason %d recorded with code %d\n", tgaProblem.reason, code);
        abort();
    }
    return 0;
}
