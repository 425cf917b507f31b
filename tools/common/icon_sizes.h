// The icon sizes: every size drawn and installed, and which of them the program carries for its window; the Windows
// icon file that holds every size.
// The build reads the iconSizes line to know the files it makes and installs.
#pragma once

const int iconSizes[] = {16, 24, 32, 48, 64, 128, 256}; // pixels, square; installed under hicolor/NxN/apps
const int pageIconSizes[] = {192, 512}; // pixels, square; the browser page's app icons, drawn beside the others, not installed
const int windowIconLargest = 128; // pixels; the window carries every size up to this one (256 would add 256 KB)
const char windowsIconFile[] = "vorlane.ico"; // in the icons folder, beside icon-N.png; the Windows program's own icon
