#!/usr/bin/env python3
"""Draws the app's images into the assets folder.

The images are flat shapes in the app's colours, drawn at the size at which the layouts
place them in the 640 x 1136 design frame. The output is the same on every run, so the
committed files change only when a drawing here changes.

Usage: tools/make-images.py [ASSETS_FOLDER]   (default: the repository's assets/)
"""

import math
import pathlib
import struct
import sys
import zlib

# The app's text colour; the spinners and the busy box are drawn in it.
TEXT_COLOR = (81, 78, 75)
WHITE = (255, 255, 255)

SPINNER_FRAME_COUNT = 12


def write_png(path, width, height, pixels):
    """Writes 8-bit RGBA rows, top row first; `pixels` holds width x height x 4 bytes."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    stride = width * 4
    # Every row starts with filter type 0 (none).
    raw = b"".join(b"\x00" + bytes(pixels[row * stride:(row + 1) * stride])
                   for row in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def draw(width, height, coverage_at, color):
    """Fills `color` with the alpha that coverage_at(x, y) gives for each pixel centre."""
    pixels = bytearray(width * height * 4)
    for y in range(height):
        for x in range(width):
            alpha = coverage_at(x + 0.5, y + 0.5)
            if alpha > 0:
                offset = (y * width + x) * 4
                pixels[offset:offset + 4] = bytes(
                    (*color, round(255 * min(alpha, 1.0))))
    return width, height, pixels


def edge_coverage(distance_inside):
    """Anti-aliased coverage of a pixel whose centre lies this far inside a shape's edge."""
    return max(0.0, min(1.0, distance_inside + 0.5))


def transparent_pixel():
    return draw(1, 1, lambda x, y: 0, WHITE)


def rounded_square(size, radius, color):
    half = size / 2

    def coverage(x, y):
        # Distance outside the square shrunk by the radius, less the radius.
        dx = max(abs(x - half) - (half - radius), 0.0)
        dy = max(abs(y - half) - (half - radius), 0.0)
        return edge_coverage(radius - math.hypot(dx, dy))

    return draw(size, size, coverage, color)


def spinner_frame(size, color, frame):
    """Twelve rounded spokes; the spoke at the head is solid and those behind it fade, and
    the head moves one spoke clockwise per frame, starting at the top in frame 1."""
    centre = size / 2
    outer = size * 0.47
    inner = size * 0.24
    half_thickness = size * 0.045
    step = 2 * math.pi / SPINNER_FRAME_COUNT
    head = frame - 1

    def coverage(x, y):
        # Clockwise angle from the top; image rows run downwards.
        angle = math.atan2(x - centre, centre - y) % (2 * math.pi)
        spoke = round(angle / step) % SPINNER_FRAME_COUNT
        direction_x = math.sin(spoke * step)
        direction_y = -math.cos(spoke * step)
        along = (x - centre) * direction_x + (y - centre) * direction_y
        across = abs((x - centre) * direction_y - (y - centre) * direction_x)
        along_outside = max(inner - along, along - outer, 0.0)
        inside = half_thickness - math.hypot(along_outside, across)
        behind = (head - spoke) % SPINNER_FRAME_COUNT
        return edge_coverage(inside) * (1.0 - 0.8 * behind / SPINNER_FRAME_COUNT)

    return draw(size, size, coverage, color)


def spinner_images(prefix, size, color):
    return {f"{prefix}{frame:02d}.png": (lambda frame=frame: spinner_frame(size, color, frame))
            for frame in range(1, SPINNER_FRAME_COUNT + 1)}


# Asset path: maker of (width, height, pixels).
IMAGES = {
    # Tap areas and the busy spinner's touch blocker scale this to their size.
    "images/imgs/ZyButton/transparentPixel.png": transparent_pixel,
    "images/imgs/ZyActivityIndicator/transparentPixel.png": transparent_pixel,
    # Shown at the layout scale with opacity 153: a 180-unit box behind the wheel.
    "images/imgs/ZyActivityIndicator/zyactivityindicatorBg.png":
        lambda: rounded_square(180, 24, TEXT_COLOR),
    # Shown at 0.4 times the layout scale: a white wheel 100 units wide inside the box.
    **spinner_images("images/imgs/ZyActivityIndicator/zyactivityindicator", 250, WHITE),
    # Scaled to whatever width its screen asks for; drawn on white backgrounds.
    **spinner_images("images/imgs/ZyIndicator/zyindicator", 120, TEXT_COLOR),
}


# ---- The screen frame: background, top-bar shadow and the small logo. ----

PASSED_COLOR = (76, 190, 57)


def vertical_gradient(width, height, top, bottom):
    """Opaque rows blending from `top` (first row) to `bottom` (last row)."""
    pixels = bytearray()
    for y in range(height):
        share = y / max(height - 1, 1)
        row = bytes((*(round(a + (b - a) * share) for a, b in zip(top, bottom)), 255))
        pixels += row * width
    return width, height, pixels


def top_bar_shadow(width, bar_height, shadow_height):
    """Clear over the bar itself; below it a shadow in the text colour that fades out."""
    pixels = bytearray((width * (bar_height + shadow_height)) * 4)
    for y in range(shadow_height):
        alpha = round(70 * (1 - (y + 0.5) / shadow_height) ** 2)
        offset = (bar_height + y) * width * 4
        pixels[offset:offset + width * 4] = bytes((*TEXT_COLOR, alpha)) * width
    return width, bar_height + shadow_height, pixels


def capsule_distance(x, y, start, end):
    """Distance from (x, y) to the segment from start to end."""
    dx, dy = end[0] - start[0], end[1] - start[1]
    t = max(0.0, min(1.0, ((x - start[0]) * dx + (y - start[1]) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - start[0] - t * dx, y - start[1] - t * dy)


def small_logo(width, height):
    """A rounded badge in the passed colour with a white tick."""
    radius = height / 2
    tick = ((width * 0.36, height * 0.52), (width * 0.46, height * 0.72),
            (width * 0.66, height * 0.28))
    pixels = bytearray(width * height * 4)
    for y in range(height):
        for x in range(width):
            cx, cy = x + 0.5, y + 0.5
            dx = max(abs(cx - width / 2) - (width / 2 - radius), 0.0)
            dy = max(abs(cy - height / 2) - (height / 2 - radius), 0.0)
            badge = edge_coverage(radius - math.hypot(dx, dy))
            if badge <= 0:
                continue
            stroke = min(capsule_distance(cx, cy, tick[0], tick[1]),
                         capsule_distance(cx, cy, tick[1], tick[2]))
            mark = edge_coverage(height * 0.07 - stroke)
            color = [round(p + (255 - p) * mark) for p in PASSED_COLOR]
            offset = (y * width + x) * 4
            pixels[offset:offset + 4] = bytes((*color, round(255 * badge)))
    return width, height, pixels


IMAGES.update({
    # The design frame's size; the screens scale it to cover the visible area.
    "images/imgs/img_bg_main.png": lambda: vertical_gradient(640, 1136, WHITE, (243, 242, 240)),
    # Centred 4.5 units below the middle of the 88-unit top bar: the bar's rows, then 9 rows
    # of shadow under it.
    "images/imgs/img_shadow_top_bar.png": lambda: top_bar_shadow(640, 88, 9),
    # Sits in the frame's top-left corner, below the top bar.
    "images/icos/ico_logo_small.png": lambda: small_logo(120, 56),
})


# ---- Check icons: one pictogram per check kind, as the check catalogue names them. ----

CHECK_ICON_SIZE = 96
CHECK_ICON_STROKE = 0.07


def pictogram(size, lines=(), rings=(), dots=()):
    """Strokes in the text colour on a clear ground, in units of the icon's side: `lines` are
    polylines of points, `rings` circle outlines (centre, radius) and `dots` filled circles."""
    half_stroke = CHECK_ICON_STROKE / 2
    segments = [(line[i], line[i + 1]) for line in lines for i in range(len(line) - 1)]

    def coverage(x, y):
        u, v = x / size, y / size
        inside = -1.0
        for start, end in segments:
            inside = max(inside, half_stroke - capsule_distance(u, v, start, end))
        for (cx, cy), radius in rings:
            inside = max(inside, half_stroke - abs(math.hypot(u - cx, v - cy) - radius))
        for (cx, cy), radius in dots:
            inside = max(inside, radius - math.hypot(u - cx, v - cy))
        return edge_coverage(inside * size)

    return draw(size, size, coverage, TEXT_COLOR)


def arc(cx, cy, radius, start_degrees, end_degrees, steps=12):
    """Points along a circle, angles clockwise from the top."""
    return [(cx + radius * math.sin(math.radians(a)), cy - radius * math.cos(math.radians(a)))
            for a in (start_degrees + (end_degrees - start_degrees) * i / steps
                      for i in range(steps + 1))]


def rectangle(left, top, right, bottom):
    return [(left, top), (right, top), (right, bottom), (left, bottom), (left, top)]


PHONE = rectangle(0.32, 0.14, 0.68, 0.86)
CAMERA_BODY = rectangle(0.16, 0.32, 0.84, 0.78)
CAMERA_TOP = [(0.36, 0.32), (0.42, 0.22), (0.58, 0.22), (0.64, 0.32)]
HEADSET = arc(0.5, 0.52, 0.3, -100, 100)
SPEAKER = [(0.2, 0.4), (0.34, 0.4), (0.52, 0.24), (0.52, 0.76), (0.34, 0.6), (0.2, 0.6),
           (0.2, 0.4)]
MICROPHONE_HEAD = rectangle(0.42, 0.16, 0.58, 0.54)
MICROPHONE_STAND = arc(0.5, 0.46, 0.18, 100, 260) + [(0.5, 0.82)]
BOLT = [(0.56, 0.14), (0.36, 0.52), (0.54, 0.52), (0.44, 0.86)]

# Asset path: lines, rings and dots of its pictogram.
CHECK_ICONS = {
    "ico_gps2": dict(lines=[[(0.5, 0.86)] + arc(0.5, 0.38, 0.24, 220, 500, 16) + [(0.5, 0.86)]],
                     dots=[((0.5, 0.4), 0.07)]),
    "ico_bluetooth2": dict(lines=[[(0.32, 0.32), (0.68, 0.64), (0.5, 0.82), (0.5, 0.18),
                                   (0.68, 0.36), (0.32, 0.68)]]),
    "ico_proximity": dict(lines=[PHONE], dots=[((0.5, 0.24), 0.05)],
                          rings=[((0.5, 0.24), 0.14)]),
    "ico_gyroscope": dict(rings=[((0.5, 0.5), 0.32), ((0.5, 0.5), 0.14)],
                          lines=[[(0.14, 0.5), (0.86, 0.5)]]),
    "ico_compass": dict(rings=[((0.5, 0.5), 0.34)],
                        lines=[[(0.5, 0.24), (0.6, 0.5), (0.5, 0.76), (0.4, 0.5), (0.5, 0.24)]]),
    "ico_lcd_test": dict(lines=[rectangle(0.14, 0.22, 0.86, 0.7), [(0.36, 0.82), (0.64, 0.82)]],
                         dots=[((0.36, 0.46), 0.05), ((0.64, 0.46), 0.05)]),
    "ico_digitizer": dict(lines=[PHONE, [(0.32, 0.38), (0.68, 0.38)], [(0.32, 0.62), (0.68, 0.62)],
                                 [(0.5, 0.14), (0.5, 0.86)]]),
    "ico_volume_up": dict(lines=[SPEAKER, [(0.62, 0.5), (0.84, 0.5)], [(0.73, 0.39), (0.73, 0.61)]]),
    "ico_volume_down": dict(lines=[SPEAKER, [(0.62, 0.5), (0.84, 0.5)]]),
    "ico_mute_switch": dict(lines=[SPEAKER, [(0.62, 0.38), (0.84, 0.62)],
                                   [(0.84, 0.38), (0.62, 0.62)]]),
    "ico_home_button": dict(lines=[PHONE], rings=[((0.5, 0.74), 0.06)]),
    "ico_power_button": dict(lines=[arc(0.5, 0.54, 0.28, 35, 325), [(0.5, 0.14), (0.5, 0.5)]]),
    "ico_flash_light": dict(lines=[BOLT]),
    "ico_vibration": dict(lines=[PHONE, [(0.2, 0.36), (0.2, 0.64)], [(0.8, 0.36), (0.8, 0.64)]]),
    "ico_phone_call": dict(lines=[[(0.26, 0.2), (0.38, 0.2), (0.44, 0.36), (0.36, 0.44),
                                   (0.56, 0.64), (0.64, 0.56), (0.8, 0.62), (0.8, 0.74),
                                   (0.7, 0.82), (0.2, 0.32), (0.26, 0.2)]]),
    "ico_speaker": dict(lines=[SPEAKER, arc(0.52, 0.5, 0.18, 45, 135, 6),
                               arc(0.52, 0.5, 0.3, 45, 135, 8)]),
    "ico_microphone": dict(lines=[MICROPHONE_HEAD, MICROPHONE_STAND,
                                  [(0.36, 0.82), (0.64, 0.82)]]),
    "ico_audio_loopback": dict(lines=[MICROPHONE_HEAD, MICROPHONE_STAND,
                                      arc(0.5, 0.4, 0.34, 60, 120, 6),
                                      arc(0.5, 0.4, 0.34, 240, 300, 6)]),
    "ico_headset": dict(lines=[HEADSET, rectangle(0.16, 0.5, 0.28, 0.72),
                               rectangle(0.72, 0.5, 0.84, 0.72)]),
    "ico_headset_buttons": dict(lines=[HEADSET, rectangle(0.16, 0.5, 0.28, 0.72),
                                       rectangle(0.72, 0.5, 0.84, 0.72)],
                                dots=[((0.5, 0.78), 0.06)]),
    "ico_touch_id2": dict(rings=[((0.5, 0.5), 0.1), ((0.5, 0.5), 0.2), ((0.5, 0.5), 0.3)]),
    "ico_multi_touch": dict(rings=[((0.34, 0.4), 0.12), ((0.66, 0.4), 0.12), ((0.5, 0.7), 0.12)]),
    "ico_3d_touch": dict(rings=[((0.5, 0.5), 0.32), ((0.5, 0.5), 0.2)],
                         dots=[((0.5, 0.5), 0.08)]),
    "ico_earphone": dict(lines=[PHONE, [(0.42, 0.22), (0.58, 0.22)],
                                arc(0.5, 0.22, 0.26, 60, 120, 6)]),
    "ico_camera": dict(lines=[CAMERA_BODY, CAMERA_TOP], rings=[((0.5, 0.55), 0.14)]),
    "ico_camera_selfie": dict(lines=[CAMERA_BODY, CAMERA_TOP], rings=[((0.5, 0.55), 0.14)],
                              dots=[((0.5, 0.55), 0.06)]),
    "ico_camera_telephoto": dict(lines=[CAMERA_BODY, CAMERA_TOP],
                                 rings=[((0.5, 0.55), 0.14), ((0.5, 0.55), 0.06)]),
    "ico_camera_ultrawide": dict(lines=[CAMERA_BODY, CAMERA_TOP,
                                        arc(0.5, 0.7, 0.26, -50, 50, 8)]),
    "ico_wifi": dict(lines=[arc(0.5, 0.78, 0.22, -45, 45, 8), arc(0.5, 0.78, 0.42, -45, 45, 10)],
                     dots=[((0.5, 0.76), 0.06)]),
    "ico_cellular": dict(lines=[[(0.24, 0.8), (0.24, 0.66)], [(0.42, 0.8), (0.42, 0.52)],
                                [(0.6, 0.8), (0.6, 0.38)], [(0.78, 0.8), (0.78, 0.22)]]),
    "ico_charge": dict(lines=[rectangle(0.3, 0.2, 0.7, 0.84), [(0.42, 0.14), (0.58, 0.14)],
                              [(0.54, 0.32), (0.44, 0.52), (0.56, 0.52), (0.46, 0.72)]]),
    "ico_wireless_charge": dict(lines=[BOLT, arc(0.5, 0.5, 0.36, 50, 130, 6),
                                       arc(0.5, 0.5, 0.36, 230, 310, 6)]),
    "ico_appearance": dict(lines=[PHONE, [(0.4, 0.48), (0.48, 0.56), (0.62, 0.4)]]),
    "ico_barometer": dict(rings=[((0.5, 0.52), 0.32)],
                          lines=[[(0.5, 0.52), (0.66, 0.36)], arc(0.5, 0.52, 0.22, -90, 90, 10)]),
    "ico_light": dict(rings=[((0.5, 0.5), 0.14)],
                      lines=[[(0.5 + 0.24 * math.sin(a), 0.5 - 0.24 * math.cos(a)),
                              (0.5 + 0.36 * math.sin(a), 0.5 - 0.36 * math.cos(a))]
                             for a in (math.radians(45 * i) for i in range(8))]),
    "ico_glass": dict(lines=[PHONE, [(0.4, 0.3), (0.5, 0.46), (0.44, 0.6), (0.6, 0.74)]]),
    "ico_placedown": dict(lines=[rectangle(0.24, 0.5, 0.76, 0.64), [(0.14, 0.76), (0.86, 0.76)],
                                 [(0.5, 0.14), (0.5, 0.4)], [(0.4, 0.3), (0.5, 0.4), (0.6, 0.3)]]),
}

IMAGES.update({
    f"images/icos/{name}.png": (lambda shapes=shapes: pictogram(CHECK_ICON_SIZE, **shapes))
    for name, shapes in CHECK_ICONS.items()
})

# ---- End of the check icons. ----


def main(arguments):
    if len(arguments) > 1:
        sys.exit(__doc__)
    assets = (pathlib.Path(arguments[0]) if arguments
              else pathlib.Path(__file__).resolve().parent.parent / "assets")
    for path, make in IMAGES.items():
        write_png(assets / path, *make())


if __name__ == "__main__":
    main(sys.argv[1:])
