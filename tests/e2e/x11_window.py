#!/usr/bin/env python3
"""Drives an X window of the program from a test.

  x11_window.py keys WINDOW COMBO...   presses each combination in turn, as a
                                       keyboard would (the XTEST extension),
                                       e.g. ctrl+alt+d shift+F3 F11
  x11_window.py click WINDOW X Y [MOD]  moves the pointer to (X, Y) of the
                                       window and clicks the left button,
                                       holding the modifier (ctrl, alt,
                                       shift) when one is given
  x11_window.py move WINDOW X Y         moves the pointer to (X, Y) of the
                                       window
  x11_window.py peg WINDOW|PNG RRGGBB X0 Y0 X1 Y1 [LEAST]
                                       prints "X Y", the centre of the
                                       biggest peg-sized patch of about
                                       that colour in the rectangle of the
                                       window or of a picture of it (the
                                       game's own shot), each side LEAST
                                       pixels at least (8; a word's letters
                                       in the colour are smaller than 12);
                                       exit 1 when there is none
  x11_window.py save WINDOW PNG        writes what the window shows as a PNG
  x11_window.py matches WINDOW PNG     the PNG shows what the window shows:
                                       same size, every pixel within 2 of
                                       the window's in each channel; exit 1
                                       with the count of differing pixels
                                       otherwise
  x11_window.py shows WINDOW PNG X Y    the window shows the PNG's opaque
                                       pixels with its top left corner at
                                       (X, Y) of the window, every one within
                                       2 in each channel; exit 1 with the
                                       count of differing pixels otherwise
  x11_window.py same PNG PNG X0 Y0 X1 Y1 PERCENT
                                       the two pictures show the same in the
                                       rectangle: at most PERCENT of its
                                       pixels differ by more than 2 in a
                                       channel; exit 1 with the share that
                                       differs otherwise
"""
import ctypes
import ctypes.util
import struct
import sys
import time
import zlib

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]


class XImageHead(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def rgb_reader(image):
    """A function of (x, y) that gives the image's pixel as 8-bit (r, g, b), whatever the
    server's depth: each channel's bits at the top of the byte (a 16-bit server's 5 and 6 bits
    with zeros below them)."""
    head = ctypes.cast(image, ctypes.POINTER(XImageHead)).contents
    channels = []
    for mask in (head.red_mask, head.green_mask, head.blue_mask):
        shift = (mask & -mask).bit_length() - 1
        bits = bin(mask).count("1")
        channels.append((mask, shift, bits))

    def read(x, y):
        v = x11.XGetPixel(image, x, y)
        return tuple((((v & m) >> shift) << (8 - bits)) & 0xFF for m, shift, bits in channels)
    return read
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]

MODIFIERS = {"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L"}


def open_display():
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    return display


def managed():
    refused = []
    handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: refused.append(1) or 0)
    x11.XSetErrorHandler(handler)
    display = open_display()
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XSelectInput(display, x11.XDefaultRootWindow(display), 1 << 20)  # SubstructureRedirectMask
    x11.XSync(display, 0)
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay(display)
    sys.exit(0 if refused else 1)


def keycode(display, name):
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(MODIFIERS.get(name, name).encode()))
    if not code:
        sys.exit("no key named " + name)
    return code


def press(window, combos):
    display = open_display()
    x11.XSetInputFocus(display, window, 1, 0)  # RevertToPointerRoot, CurrentTime
    x11.XSync(display, 0)
    time.sleep(0.5)  # SDL takes the focus a moment after it arrives
    for combo in combos:
        codes = [keycode(display, part) for part in combo.split("+")]
        for code in codes:
            xtst.XTestFakeKeyEvent(display, code, 1, 0)
            x11.XSync(display, 0)
            time.sleep(0.05)
        for code in reversed(codes):
            xtst.XTestFakeKeyEvent(display, code, 0, 0)
            x11.XSync(display, 0)
            time.sleep(0.05)
        time.sleep(0.2)
    x11.XCloseDisplay(display)


def warp(display, window, x, y):
    x11.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                 ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_int]
    x11.XWarpPointer(display, 0, window, 0, 0, 0, 0, x, y)
    x11.XSync(display, 0)
    time.sleep(0.3)  # the program sees the pointer over the button first


def move(window, x, y):
    display = open_display()
    # A warp to where the pointer already is moves nothing and the program hears of no move:
    # the pointer comes from the point beside it.
    x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.POINTER(ctypes.c_ulong)] * 2 + \
        [ctypes.POINTER(ctypes.c_int)] * 4 + [ctypes.POINTER(ctypes.c_uint)]
    root, child = ctypes.c_ulong(), ctypes.c_ulong()
    rx, ry, wx, wy = ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    mask = ctypes.c_uint()
    if x11.XQueryPointer(display, window, ctypes.byref(root), ctypes.byref(child), ctypes.byref(rx),
                         ctypes.byref(ry), ctypes.byref(wx), ctypes.byref(wy), ctypes.byref(mask)) and \
            (wx.value, wy.value) == (x, y):
        warp(display, window, x + 1, y)
    warp(display, window, x, y)
    x11.XCloseDisplay(display)


def click(window, x, y, modifier=None):
    display = open_display()
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    held = keycode(display, modifier) if modifier else None
    if held:
        x11.XSetInputFocus(display, window, 1, 0)
        xtst.XTestFakeKeyEvent(display, held, 1, 0)
    warp(display, window, x, y)
    for down in (1, 0):
        xtst.XTestFakeButtonEvent(display, 1, down, 0)
        x11.XSync(display, 0)
        time.sleep(0.1)
    if held:
        xtst.XTestFakeKeyEvent(display, held, 0, 0)
        x11.XSync(display, 0)
    x11.XCloseDisplay(display)


def read_png(path, alpha=False):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG; with alpha, of
    (r, g, b, a) (a 255 for an RGB one)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(path + ": not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit("%s: only 8-bit RGB or RGBA without interlace is read here" % path)
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        if alpha:
            rows.append([tuple(line[x * step:x * step + 3]) + ((line[x * step + 3] if step == 4 else 255),)
                         for x in range(width)])
        else:
            rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def matches(window, path):
    width, height, rows = read_png(path)
    display = open_display()
    attributes = XWindowAttributes()
    x11.XGetWindowAttributes(display, window, ctypes.byref(attributes))
    if (attributes.width, attributes.height) != (width, height):
        sys.exit("window %dx%d, picture %dx%d" % (attributes.width, attributes.height, width, height))
    image = x11.XGetImage(display, window, 0, 0, width, height, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        sys.exit("the window's picture could not be read")
    pixel = rgb_reader(image)
    differing = 0
    for y in range(height):
        row = rows[y]
        for x in range(width):
            r, g, b = pixel(x, y)
            pr, pg, pb = row[x]
            if abs(r - pr) > 2 or abs(g - pg) > 2 or abs(b - pb) > 2:
                differing += 1
    x11.XCloseDisplay(display)
    if differing:
        sys.exit("%d of %d pixels differ from the window" % (differing, width * height))


def shows(window, path, left, top):
    width, height, rows = read_png(path, alpha=True)
    display = open_display()
    image = x11.XGetImage(display, window, left, top, width, height, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        sys.exit("the window's picture could not be read")
    pixel = rgb_reader(image)
    differing = opaque = 0
    for y in range(height):
        for x in range(width):
            r, g, b, a = rows[y][x]
            if a != 255:
                continue
            opaque += 1
            if any(abs(p - q) > 2 for p, q in zip(pixel(x, y), (r, g, b))):
                differing += 1
    x11.XCloseDisplay(display)
    if differing:
        sys.exit("%d of the picture's %d opaque pixels differ from the window's" % (differing, opaque))


def same(first, second, x0, y0, x1, y1, percent):
    a, b = read_png(first)[2], read_png(second)[2]
    differing = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            if any(abs(p - q) > 2 for p, q in zip(a[y][x], b[y][x])):
                differing += 1
    share = 100.0 * differing / ((x1 - x0) * (y1 - y0))
    if share > percent:
        sys.exit("%.1f%% of the pixels differ" % share)


def save(window, path):
    display = open_display()
    attributes = XWindowAttributes()
    x11.XGetWindowAttributes(display, window, ctypes.byref(attributes))
    width, height = attributes.width, attributes.height
    image = x11.XGetImage(display, window, 0, 0, width, height, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        sys.exit("the window's picture could not be read")
    pixel = rgb_reader(image)
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(pixel(x, y))
    x11.XCloseDisplay(display)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def peg(source, colour, x0, y0, x1, y1, least=8):
    want = [(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF]
    display = None
    if isinstance(source, str):
        width, height, rows = read_png(source)
        x1, y1 = min(x1, width), min(y1, height)

        def pixel(x, y):
            return rows[y0 + y][x0 + x]
    else:
        display = open_display()
        image = x11.XGetImage(display, source, x0, y0, x1 - x0, y1 - y0, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            sys.exit("the window's picture could not be read")
        pixel = rgb_reader(image)
    found = set()
    for y in range(y1 - y0):
        for x in range(x1 - x0):
            if all(abs(p - c) <= 40 for p, c in zip(pixel(x, y), want)):
                found.add((x, y))
    if display:
        x11.XCloseDisplay(display)
    # Connected patches; text and long shapes of the colour are wider than a peg.
    best = None
    while found:
        stack, patch = [found.pop()], []
        while stack:
            x, y = stack.pop()
            patch.append((x, y))
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in found:
                    found.remove(n)
                    stack.append(n)
        xs, ys = [p[0] for p in patch], [p[1] for p in patch]
        w, h = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
        if least <= w <= 26 and least <= h <= 26 and (best is None or len(patch) > len(best[2])):
            best = ((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2, patch)
    if best is None:
        sys.exit("no peg of colour %06x" % colour)
    print(x0 + best[0], y0 + best[1])


if len(sys.argv) >= 3 and sys.argv[1] == "keys":
    press(int(sys.argv[2], 0), sys.argv[3:])
elif len(sys.argv) in (5, 6) and sys.argv[1] == "click":
    click(int(sys.argv[2], 0), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5] if len(sys.argv) == 6 else None)
elif len(sys.argv) in (8, 9) and sys.argv[1] == "peg":
    peg(sys.argv[2] if sys.argv[2].endswith(".png") else int(sys.argv[2], 0), int(sys.argv[3], 16),
        *(int(v) for v in sys.argv[4:]))
elif len(sys.argv) == 5 and sys.argv[1] == "move":
    move(int(sys.argv[2], 0), int(sys.argv[3]), int(sys.argv[4]))
elif len(sys.argv) == 9 and sys.argv[1] == "same":
    same(sys.argv[2], sys.argv[3], *(int(v) for v in sys.argv[4:8]), float(sys.argv[8]))
elif len(sys.argv) == 4 and sys.argv[1] == "save":
    save(int(sys.argv[2], 0), sys.argv[3])
elif len(sys.argv) == 6 and sys.argv[1] == "shows":
    shows(int(sys.argv[2], 0), sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
elif len(sys.argv) == 2 and sys.argv[1] == "managed":
    managed()
elif len(sys.argv) == 4 and sys.argv[1] == "matches":
    matches(int(sys.argv[2], 0), sys.argv[3])
else:
    sys.exit(__doc__)
