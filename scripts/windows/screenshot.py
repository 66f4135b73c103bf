#!/usr/bin/env python3
"""Saves what the X display ($DISPLAY) shows as a PNG file, for a person to look at
what a test left on the screen:

    scripts/windows/screenshot.py OUT.png

Reads the root window through libX11 (as Xvfb's screens have it: 24 or 32 bits a
pixel), with no imaging library needed. Exit code 1 when the display cannot be read.
"""
import ctypes
import ctypes.util
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


def shift_of(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        print("usage: screenshot.py OUT.png", file=sys.stderr)
        return 2
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + [
        ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        print("screenshot.py: cannot open the display", file=sys.stderr)
        return 1
    root = x11.XDefaultRootWindow(display)
    parent = ctypes.c_ulong()
    x, y = ctypes.c_int(), ctypes.c_int()
    width, height, border, depth = (ctypes.c_uint() for _ in range(4))
    x11.XGetGeometry(display, root, ctypes.byref(parent), ctypes.byref(x), ctypes.byref(y), ctypes.byref(width),
                     ctypes.byref(height), ctypes.byref(border), ctypes.byref(depth))
    ZPixmap, AllPlanes = 2, 0xFFFFFFFF
    image = x11.XGetImage(display, root, 0, 0, width.value, height.value, AllPlanes, ZPixmap)
    if not image or image.contents.bits_per_pixel != 32:
        print("screenshot.py: the display's pixels are not 32 bits wide", file=sys.stderr)
        return 1
    im = image.contents
    shifts = [shift_of(m) for m in (im.red_mask, im.green_mask, im.blue_mask)]
    data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
    rows = []
    for r in range(im.height):
        line = data[r * im.bytes_per_line:r * im.bytes_per_line + 4 * im.width]
        pixels = struct.unpack("<%dI" % im.width if im.byte_order == 0 else ">%dI" % im.width, line)
        rows.append(bytes(b for p in pixels for b in ((p >> shifts[0]) & 255, (p >> shifts[1]) & 255,
                                                      (p >> shifts[2]) & 255)))
    with open(sys.argv[1], "wb") as out:
        out.write(png(im.width, im.height, rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
