#!/usr/bin/env bash
# The real window has the buffers the frame needs: facing the mirror with shadows on, a frame uses the depth buffer
# (hidden faces), the stencil buffer (the mirror's outline, its reflected ground, the shadows on the ground) and 24
# colour bits. Read back from the screen, the window's picture must be the one the headless surface renders.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_window_buffers.sh path/to/vorlane}
render_frames="$(dirname "$vorlane")/render_frames"
need_display
steps=(j 'Right*15' 'Up*14' 'a*17') # on the path, the mirror ahead (the README's mirror picture)
keys=()
for step in "${steps[@]}"; do
  count=1
  [[ $step == *'*'* ]] && count=${step#*\*}
  for ((i = 0; i < count; i++)); do keys+=("${step%\**}"); done
done

start_vorlane "$vorlane" --no-overlay
find_window
wait_for_output '^-{55}$'
"$render_frames" -C "$(dirname "$vorlane")" "${steps[@]}" -o "$work/headless.png" >/dev/null ||
  fail "render_frames did not render the reference view"
press "${keys[@]}"
wait_for_output '^Miroir active \? : 1$'
barrier
wait_until_still

PYTHONPATH="$window_lib_folder" python3 - "$window_id" "$work/headless.png" <<'PY' || fail "the window does not show the headless rendering's picture"
import ctypes, sys

from png_file import read_png

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
display = x11.XOpenDisplay(None)
width, height, expected = read_png(sys.argv[2])
image = x11.XGetImage(display, int(sys.argv[1]), 0, 0, width, height, 0xFFFFFFFF, 2)  # ZPixmap
if not image:
    sys.exit("no image of the window")
shown = image.contents
if shown.bits_per_pixel != 32:
    sys.exit("the window is not 24-bit true colour in 32-bit pixels: %d bits per pixel" % shown.bits_per_pixel)
off = 0
for y in range(height):
    row = ctypes.string_at(ctypes.addressof(shown.data.contents) + y * shown.bytes_per_line, 4 * width)
    for x in range(width):
        pixel = int.from_bytes(row[4 * x:4 * x + 4], "little" if shown.byte_order == 0 else "big")
        actual = ((pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255)
        if max(abs(actual[i] - expected[y][3 * x + i]) for i in range(3)) > 2:
            off += 1
# Both are drawn by the same rasteriser from the same state: all but a few pixels must agree.
print("%d of %d pixels differ" % (off, width * height))
sys.exit(0 if off <= width * height // 1000 else 1)
PY

press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status"
echo "the window has the depth, the stencil and the 24 colour bits of the headless rendering"
