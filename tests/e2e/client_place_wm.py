#!/usr/bin/env python3
"""A window manager for the tests that frames each window (1 pixel left and right, a title bar
of 20 above, 5 below, told through _NET_FRAME_EXTENTS) and puts the window's client area, not
its frame, at the place the window asks for, when it is made as when it is moved. Desktops'
managers differ on that point; this one is the other kind than openbox, which puts the frame there.

  client_place_wm.py      manages the screen until it is ended
"""
import ctypes
import ctypes.util
import struct
import sys

LEFT, RIGHT, TOP, BOTTOM = 1, 1, 20, 5

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
Display, Window = ctypes.c_void_p, ctypes.c_ulong
x11.XOpenDisplay.restype = Display
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [Display]
x11.XSelectInput.argtypes = [Display, Window, ctypes.c_long]
x11.XSync.argtypes = [Display, ctypes.c_int]
x11.XNextEvent.argtypes = [Display, ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = Window
x11.XCreateSimpleWindow.argtypes = [Display, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                    ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [Display, ctypes.c_char_p, ctypes.c_int]
x11.XChangeProperty.argtypes = [Display, Window, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_void_p, ctypes.c_int]
x11.XGetGeometry.argtypes = [Display, Window] + [ctypes.c_void_p] * 7
x11.XReparentWindow.argtypes = [Display, Window, Window, ctypes.c_int, ctypes.c_int]
x11.XMapWindow.argtypes = [Display, Window]
x11.XUnmapWindow.argtypes = [Display, Window]
x11.XMoveResizeWindow.argtypes = [Display, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint]
x11.XResizeWindow.argtypes = [Display, Window, ctypes.c_uint, ctypes.c_uint]
x11.XConfigureWindow.argtypes = [Display, Window, ctypes.c_uint, ctypes.c_void_p]
x11.XDestroyWindow.argtypes = [Display, Window]
x11.XAddToSaveSet.argtypes = [Display, Window]
x11.XSendEvent.argtypes = [Display, Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]

MAP_REQUEST, CONFIGURE_REQUEST, DESTROY_NOTIFY, UNMAP_NOTIFY = 20, 23, 17, 18
CONFIGURE_NOTIFY = 22
CW_X, CW_Y, CW_WIDTH, CW_HEIGHT = 1, 2, 4, 8


def cardinals(display, window, name, kind, values):
    data = (ctypes.c_long * len(values))(*values)
    x11.XChangeProperty(display, window, x11.XInternAtom(display, name, 0), kind, 32, 0, data, len(values))


def geometry(display, window):
    root, x, y = Window(), ctypes.c_int(), ctypes.c_int()
    w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    x11.XGetGeometry(display, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y), ctypes.byref(w),
                     ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth))
    return x.value, y.value, w.value, h.value


def tell_place(display, client, x, y, w, h):
    """The synthetic notice of the client's place on the screen that a framed window is owed."""
    event = ctypes.create_string_buffer(192)
    struct.pack_into("i", event, 0, CONFIGURE_NOTIFY)
    struct.pack_into("i", event, 16, 1)
    struct.pack_into("LL", event, 32, client, client)
    struct.pack_into("iiiii", event, 48, x, y, w, h, 0)
    x11.XSendEvent(display, client, 0, 1 << 17, event)  # StructureNotifyMask


def main():
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    root = x11.XDefaultRootWindow(display)
    x11.XSelectInput(display, root, (1 << 20) | (1 << 19))  # SubstructureRedirect, SubstructureNotify
    check = x11.XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0)
    for window in (root, check):
        cardinals(display, window, b"_NET_SUPPORTING_WM_CHECK", 33, [check])  # XA_WINDOW
    x11.XSync(display, 0)
    frames = {}  # client: frame
    event = ctypes.create_string_buffer(192)
    while True:
        x11.XNextEvent(display, event)
        kind = struct.unpack_from("i", event, 0)[0]
        if kind == MAP_REQUEST:
            client = struct.unpack_from("L", event, 40)[0]
            x, y, w, h = geometry(display, client)
            if client not in frames:
                frame = x11.XCreateSimpleWindow(display, root, x - LEFT, y - TOP, w + LEFT + RIGHT,
                                                h + TOP + BOTTOM, 0, 0, 0x808080)
                x11.XSelectInput(display, frame, (1 << 20) | (1 << 19))  # SubstructureRedirect, SubstructureNotify
                cardinals(display, client, b"_NET_FRAME_EXTENTS", 6, [LEFT, RIGHT, TOP, BOTTOM])  # XA_CARDINAL
                x11.XAddToSaveSet(display, client)
                x11.XReparentWindow(display, client, frame, LEFT, TOP)
                frames[client] = frame
            x11.XMapWindow(display, client)
            x11.XMapWindow(display, frames[client])
            tell_place(display, client, x, y, w, h)
        elif kind == CONFIGURE_REQUEST:
            client = struct.unpack_from("L", event, 40)[0]
            rx, ry, rw, rh = struct.unpack_from("iiii", event, 48)
            mask = struct.unpack_from("L", event, 88)[0]
            if client in frames:
                frame = frames[client]
                fx, fy, fw, fh = geometry(display, frame)
                x = rx if mask & CW_X else fx + LEFT
                y = ry if mask & CW_Y else fy + TOP
                w = rw if mask & CW_WIDTH else fw - LEFT - RIGHT
                h = rh if mask & CW_HEIGHT else fh - TOP - BOTTOM
                x11.XMoveResizeWindow(display, frame, x - LEFT, y - TOP, w + LEFT + RIGHT, h + TOP + BOTTOM)
                x11.XResizeWindow(display, client, w, h)
                tell_place(display, client, x, y, w, h)
            else:
                changes = ctypes.create_string_buffer(64)  # XWindowChanges
                struct.pack_into("iiiii", changes, 0, rx, ry, rw, rh, struct.unpack_from("i", event, 64)[0])
                struct.pack_into("Li", changes, 24, *struct.unpack_from("Li", event, 72))
                x11.XConfigureWindow(display, client, mask & 0x7F, changes)
        elif kind == UNMAP_NOTIFY:
            client = struct.unpack_from("L", event, 40)[0]
            if client in frames:
                x11.XUnmapWindow(display, frames[client])
        elif kind == DESTROY_NOTIFY:
            client = struct.unpack_from("L", event, 40)[0]
            if client in frames:
                x11.XDestroyWindow(display, frames.pop(client))
        x11.XSync(display, 0)


main()
