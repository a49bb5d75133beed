#!/usr/bin/env python3
"""The X server's own screen saver, for a test.

  x11_saver.py timeout SECONDS   the saver starts after SECONDS of no input
  x11_saver.py state             prints "on" while the saver covers the
                                 screen, "off" while it waits, "disabled"
                                 while a program keeps it away
  x11_saver.py suspend           keeps the saver away, as a video player does
                                 (the extension's suspension), until ended;
                                 prints "suspended" once it holds
"""
import ctypes
import ctypes.util
import signal
import sys

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
xss = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xss") or "libXss.so.1")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSetScreenSaver.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


class Info(ctypes.Structure):
    _fields_ = [("window", ctypes.c_ulong), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong), ("event_mask", ctypes.c_ulong)]


xss.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Info)]
xss.XScreenSaverSuspend.argtypes = [ctypes.c_void_p, ctypes.c_int]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no X display")
if len(sys.argv) == 3 and sys.argv[1] == "timeout":
    # The server's default blanking and exposures (2), a new saver picture every 10 minutes.
    x11.XSetScreenSaver(display, int(sys.argv[2]), 600, 2, 2)
    x11.XSync(display, 0)
elif len(sys.argv) == 2 and sys.argv[1] == "state":
    info = Info()
    if not xss.XScreenSaverQueryInfo(display, x11.XDefaultRootWindow(display), ctypes.byref(info)):
        sys.exit("the server has no screen-saver extension")
    print({0: "off", 1: "on", 3: "disabled"}.get(info.state, "unknown"))
elif len(sys.argv) == 2 and sys.argv[1] == "suspend":
    # The suspension lasts while this connection stays open.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    xss.XScreenSaverSuspend(display, 1)
    x11.XSync(display, 0)
    print("suspended", flush=True)
    while True:
        signal.pause()
else:
    sys.exit(__doc__)
x11.XCloseDisplay(display)
