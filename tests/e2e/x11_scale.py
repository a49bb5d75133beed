#!/usr/bin/env python3
"""Sizes the program's X window and reads its picture back, for the scaling runs.

  x11_scale.py place WINDOW X Y W H     moves the window to (X, Y) of the screen and gives it
                                        a size of W x H, as a window manager would
  x11_scale.py bars WINDOW WW WH X Y W H
                                        the window of WW x WH shows a picture in (X, Y, W, H)
                                        and black around it: every pixel outside is black, and
                                        the picture reaches each of its four edges (some pixel
                                        of its first and last rows and columns is not black);
                                        exit 1 saying what differs otherwise
  x11_scale.py pngsize PNG              prints the PNG's width and height
"""
import ctypes
import ctypes.util
import struct
import sys

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XMoveResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


def open_display():
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    return display


def place(window, x, y, w, h):
    display = open_display()
    x11.XMoveResizeWindow(display, window, x, y, w, h)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


def bars(window, width, height, x, y, w, h):
    display = open_display()
    pointer = x11.XGetImage(display, window, 0, 0, width, height, 0xFFFFFFFF, 2)  # ZPixmap
    if not pointer:
        sys.exit("the window's picture could not be read")
    image = XImage.from_address(pointer)
    if image.bits_per_pixel != 32:
        sys.exit("a window of %d bits a pixel" % image.bits_per_pixel)
    stride = image.bytes_per_line
    data = ctypes.string_at(image.data, stride * height)
    x11.XCloseDisplay(display)

    def brightest(px0, px1, py):
        """The brightest channel of the pixels px0 <= x < px1 of row py (0 for none)."""
        row = data[py * stride + px0 * 4:py * stride + px1 * 4]
        return max([0] + [max(row[c::4]) for c in range(3) if row[c::4]])

    def black(px0, px1, py):
        return brightest(px0, px1, py) <= 8

    where = "(%d,%d %dx%d)" % (x, y, w, h)
    for py in range(height):
        if not (y <= py < y + h):
            if not black(0, width, py):
                sys.exit("row %d outside the picture %s is not black" % (py, where))
        elif not (black(0, x, py) and black(x + w, width, py)):
            sys.exit("row %d beside the picture %s is not black" % (py, where))
    edges = {"top": not black(x, x + w, y), "bottom": not black(x, x + w, y + h - 1),
             "left": any(not black(x, x + 1, py) for py in range(y, y + h)),
             "right": any(not black(x + w - 1, x + w, py) for py in range(y, y + h))}
    for name, shown in edges.items():
        if not shown:
            sys.exit("the picture's %s edge is black: the picture is not at %s" % (name, where))


def pngsize(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(path + " is no PNG")
    print(*struct.unpack(">II", head[16:24]))


if len(sys.argv) == 7 and sys.argv[1] == "place":
    place(int(sys.argv[2], 0), *(int(v) for v in sys.argv[3:7]))
elif len(sys.argv) == 9 and sys.argv[1] == "bars":
    bars(int(sys.argv[2], 0), *(int(v) for v in sys.argv[3:9]))
elif len(sys.argv) == 3 and sys.argv[1] == "pngsize":
    pngsize(sys.argv[2])
else:
    sys.exit(__doc__)
