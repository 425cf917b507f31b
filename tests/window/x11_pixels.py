"""A window's pixels read from the X server through libX11, as the window tests' Python parts read them."""
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


def open_display():
    """The display DISPLAY names; ends the script with status 1 when it does not answer."""
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit(1)
    return display


def rectangle(display, window, x, y, width, height, step=1):
    """The 24-bit pixels 0xRRGGBB of the window's rectangle, every step-th one of every step-th row, row by row,
    from one image of it; ends the script with status 1 when the window cannot be read."""
    image = x11.XGetImage(display, window, x, y, width, height, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        sys.exit(1)
    pixels = [[x11.XGetPixel(image, column, row) for column in range(0, width, step)]
              for row in range(0, height, step)]
    x11.XDestroyImage(image)
    return pixels


def rgb(pixel):
    """(r, g, b) of a 24-bit TrueColor pixel."""
    return (pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255
