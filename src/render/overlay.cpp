// On-screen overlay: the notices other subsystems post; drawn over the finished scene.
#include "render/render.h"

int overlayOn = 0;

void showNotice(const std::string &) {}
