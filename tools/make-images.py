#!/usr/bin/env python3
"""Draws the app's images into the assets folder.

The images are flat shapes in the app's colours, drawn at the size at which the layouts
place them in the 640 x 1136 design frame. The output is the same on every run, so the
committed files change only when a drawing here changes.

Usage: tools/make-images.py [ASSETS_FOLDER]   (default: the repository's assets/)
"""

import math
import os
import pathlib
import struct
import sys
import tempfile
import zlib

# The app's text colour; the spinners for white grounds are drawn in it.
TEXT_COLOR = (81, 78, 75)
WHITE = (255, 255, 255)
# The busy boxes, shown at opacity 153 over the screen: dark enough that their white wheels
# stand out three times brighter than the box even over a white screen.
BUSY_BOX_COLOR = (50, 48, 46)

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
    replace_file(path, data)


def replace_file(path, data):
    """Puts `data` at `path` whole: written to a new file beside it, then renamed over it, so
    that whoever reads the path meanwhile finds the old file or the new one, never a part."""
    handle, temporary = tempfile.mkstemp(dir=path.parent, prefix="." + path.name + ".",
                                         suffix=".tmp")
    try:
        with os.fdopen(handle, "wb") as file:
            os.fchmod(file.fileno(), 0o666 & ~UMASK)
            file.write(data)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def read_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


# New files get the permissions that a plain write would give them.
UMASK = read_umask()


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


def draw_shaded(width, height, coverage_and_share_at, base, other):
    """Fills each pixel centre with the alpha of the coverage that coverage_and_share_at(x, y)
    gives, in `base` moved towards `other` by the share it gives. A pixel of no coverage stays
    clear, so the share given there does not matter."""
    pixels = bytearray(width * height * 4)
    for y in range(height):
        for x in range(width):
            coverage, share = coverage_and_share_at(x + 0.5, y + 0.5)
            if coverage > 0:
                color = [round(b + (o - b) * share) for b, o in zip(base, other)]
                offset = (y * width + x) * 4
                pixels[offset:offset + 4] = bytes((*color, round(255 * coverage)))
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
        lambda: rounded_square(180, 24, BUSY_BOX_COLOR),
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

    def badge_and_tick(x, y):
        dx = max(abs(x - width / 2) - (width / 2 - radius), 0.0)
        dy = max(abs(y - height / 2) - (height / 2 - radius), 0.0)
        badge = edge_coverage(radius - math.hypot(dx, dy))
        if badge <= 0:
            return badge, 0
        stroke = min(capsule_distance(x, y, tick[0], tick[1]),
                     capsule_distance(x, y, tick[1], tick[2]))
        return badge, edge_coverage(height * 0.07 - stroke)

    return draw_shaded(width, height, badge_and_tick, PASSED_COLOR, WHITE)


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


# ---- Message boxes and the auto-test popup. ----

RULE_COLOR = (221, 219, 216)
BUTTON_COLOR = (236, 235, 233)


def rounded_rectangle_inside(x, y, width, height, radius):
    """How far the point lies inside a width x height rectangle with rounded corners."""
    dx = max(abs(x - width / 2) - (width / 2 - radius), 0.0)
    dy = max(abs(y - height / 2) - (height / 2 - radius), 0.0)
    return radius - math.hypot(dx, dy)


def message_box(width, height, rule_from_bottom=None):
    """A white box with rounded corners; the button-bar form has a rule over its bottom band."""
    pixels = bytearray(width * height * 4)
    for y in range(height):
        rule = rule_from_bottom is not None and height - 1 - y in (rule_from_bottom,
                                                                    rule_from_bottom + 1)
        color = RULE_COLOR if rule else WHITE
        for x in range(width):
            alpha = edge_coverage(rounded_rectangle_inside(x + 0.5, y + 0.5, width, height, 28))
            if alpha > 0:
                offset = (y * width + x) * 4
                pixels[offset:offset + 4] = bytes((*color, round(255 * alpha)))
    return width, height, pixels


TICK = ((0.3, 0.52), (0.44, 0.68), (0.7, 0.34))
CROSS = (((0.34, 0.3), (0.66, 0.7)), ((0.66, 0.3), (0.34, 0.7)))


def mark_distance(mark, u, v):
    """Distance from (u, v) to the tick or the cross, in units of the mark's square."""
    if mark == "tick":
        return min(capsule_distance(u, v, TICK[0], TICK[1]),
                   capsule_distance(u, v, TICK[1], TICK[2]))
    return min(capsule_distance(u, v, *stroke) for stroke in CROSS)


def answer_button(width, height, fill, mark_color, mark):
    """A rounded button with a tick (yes) or a cross (no) in a square in its middle."""
    side = height
    left = (width - side) / 2

    def body_and_stroke(x, y):
        body = edge_coverage(rounded_rectangle_inside(x, y, width, height, height / 2))
        if body <= 0:
            return body, 0
        return body, edge_coverage(side * (0.06 - mark_distance(mark, (x - left) / side,
                                                                 y / side)))

    return draw_shaded(width, height, body_and_stroke, fill, mark_color)


IMAGES.update({
    # The tap-out areas are scaled to the whole visible area.
    "images/imgs/ZyPopup/transparentPixel.png": transparent_pixel,
    "images/imgs/ZyErrorPopup/transparentPixel.png": transparent_pixel,
    "images/imgs/img_pixel_transparent.png": transparent_pixel,
    # The general box: its question form puts Cancel and OK at x 221 and 391 on y 108, which
    # centres them in a 612-unit width; the title sits 75 units and the 180-unit message box
    # 222 units below the top.
    "images/imgs/ZyPopup/zypopupBg.png": lambda: message_box(612, 460),
    "images/imgs/ZyPopup/zypopupBg2.png": lambda: message_box(612, 460, rule_from_bottom=172),
    "images/imgs/ZyPopup/zypopupCancel.png":
        lambda: answer_button(160, 72, BUTTON_COLOR, TEXT_COLOR, "cross"),
    "images/imgs/ZyPopup/zypopupOk.png": lambda: answer_button(160, 72, PASSED_COLOR, WHITE, "tick"),
    # The error box: Cancel and OK at x 169 and 339 on y 68 centre them in 508 units; the
    # 230-unit message area starts 139 units below the top and ends 111 units above the bottom.
    "images/imgs/ZyErrorPopup/zyerrorpopupBg.png": lambda: message_box(508, 480),
    "images/imgs/ZyErrorPopup/zyerrorpopupCancel.png":
        lambda: answer_button(150, 64, BUTTON_COLOR, TEXT_COLOR, "cross"),
    "images/imgs/ZyErrorPopup/zyerrorpopupOk.png":
        lambda: answer_button(150, 64, PASSED_COLOR, WHITE, "tick"),
    # The auto-test popup: fail and pass at x 189 and 373 centre them in 562 units; the tile
    # sits 117 units, the message 414 and the buttons 601 units below the top.
    "images/imgs/img_bg_auto_test_popup.png": lambda: message_box(562, 660),
})

# ---- End of the message boxes and the auto-test popup. ----

# ---- Row and item views and the settings menu. ----

FAILED_COLOR = (255, 0, 0)
WARNING_COLOR = (246, 185, 46)
SWITCH_OFF_COLOR = (218, 218, 218)


def status_badge(size, color, strokes, dots=()):
    """A disc in `color` with white strokes (pairs of points) and dots, in units of its side."""
    def coverage_and_mark(x, y):
        u, v = x / size, y / size
        disc = edge_coverage(size * (0.5 - math.hypot(u - 0.5, v - 0.5)))
        inside = -1.0
        for start, end in strokes:
            inside = max(inside, 0.07 - capsule_distance(u, v, start, end))
        for (cx, cy), radius in dots:
            inside = max(inside, radius - math.hypot(u - cx, v - cy))
        return disc, edge_coverage(inside * size)

    return draw_shaded(size, size, coverage_and_mark, color, WHITE)


def result_ring(size, color):
    """A circle outline in `color` around the group icon."""
    half = size / 2
    return draw(size, size, lambda x, y: edge_coverage(
        size * 0.03 - abs(math.hypot(x - half, y - half) - size * 0.45)), color)


def chevron(width, height, color):
    """A ">" pointing right, as wide and high as the image."""
    thickness = width * 0.14
    points = ((width * 0.25, height * 0.15), (width * 0.75, height * 0.5),
              (width * 0.25, height * 0.85))
    return draw(width, height, lambda x, y: edge_coverage(thickness - min(
        capsule_distance(x, y, points[0], points[1]),
        capsule_distance(x, y, points[1], points[2]))), color)


def switcher(width, height, is_on):
    """A capsule track with a white knob: green with the knob right when on, grey with it left
    when off."""
    track = PASSED_COLOR if is_on else SWITCH_OFF_COLOR
    knob_x = width - height / 2 if is_on else height / 2

    def body_and_knob(x, y):
        body = edge_coverage(height / 2 - capsule_distance(
            x, y, (height / 2, height / 2), (width - height / 2, height / 2)))
        if body <= 0:
            return body, 0
        return body, edge_coverage(height * 0.4 - math.hypot(x - knob_x, y - height / 2))

    return draw_shaded(width, height, body_and_knob, track, WHITE)


def radio_button(size, is_on):
    """A ring, green with a dot when chosen, grey and empty otherwise."""
    half = size / 2

    def coverage(x, y):
        distance = math.hypot(x - half, y - half)
        ring = size * 0.05 - abs(distance - size * 0.42)
        dot = size * 0.24 - distance if is_on else -1.0
        return edge_coverage(max(ring, dot))

    return draw(size, size, coverage, PASSED_COLOR if is_on else SWITCH_OFF_COLOR)


IMAGES.update({
    # A check tile's status badge, at the tile's top-right corner at the layout scale.
    "images/icos/ico_check_failed.png":
        lambda: status_badge(40, FAILED_COLOR, (((0.34, 0.34), (0.66, 0.66)),
                                                ((0.66, 0.34), (0.34, 0.66)))),
    "images/icos/ico_check_passed.png":
        lambda: status_badge(40, PASSED_COLOR, (((0.28, 0.52), (0.44, 0.68)),
                                                ((0.44, 0.68), (0.72, 0.34)))),
    "images/icos/ico_check_warning.png":
        lambda: status_badge(40, WARNING_COLOR, (((0.5, 0.24), (0.5, 0.56)),),
                             dots=(((0.5, 0.74), 0.07),)),
    # The result group's ring: 110 units round the group icon.
    "images/icos/ico_result_round_failed.png": lambda: result_ring(110, FAILED_COLOR),
    "images/icos/ico_result_round_passed.png": lambda: result_ring(110, PASSED_COLOR),
    # The arrows that mark a result tile and a history row as openable.
    "images/icos/ico_result_detail.png": lambda: chevron(24, 40, TEXT_COLOR),
    "images/icos/ico_arrow_history.png": lambda: chevron(20, 34, SWITCH_OFF_COLOR),
    # An option row's button, centred in its 123 x 82 tap area.
    "images/btns/btn_switcher_on.png": lambda: switcher(100, 56, True),
    "images/btns/btn_switcher_off.png": lambda: switcher(100, 56, False),
    "images/btns/btn_optional_select_on.png": lambda: radio_button(50, True),
    "images/btns/btn_optional_select_off.png": lambda: radio_button(50, False),
})

IMAGES.update({
    # The result groups' icons, inside the 110-unit ring.
    "images/icos/ico_result_screen.png": lambda: pictogram(
        64, lines=[rectangle(0.14, 0.22, 0.86, 0.7), [(0.36, 0.82), (0.64, 0.82)]]),
    "images/icos/ico_result_sound.png": lambda: pictogram(
        64, lines=[SPEAKER, arc(0.52, 0.5, 0.18, 45, 135, 6), arc(0.52, 0.5, 0.3, 45, 135, 8)]),
    "images/icos/ico_result_sensor.png": lambda: pictogram(
        64, rings=[((0.5, 0.5), 0.32), ((0.5, 0.5), 0.14)], lines=[[(0.14, 0.5), (0.86, 0.5)]]),
    "images/icos/ico_result_connect.png": lambda: pictogram(
        64, lines=[arc(0.5, 0.78, 0.22, -45, 45, 8), arc(0.5, 0.78, 0.42, -45, 45, 10)],
        dots=[((0.5, 0.76), 0.06)]),
    "images/icos/ico_result_camera.png": lambda: pictogram(
        64, lines=[CAMERA_BODY, CAMERA_TOP], rings=[((0.5, 0.55), 0.14)]),
    "images/icos/ico_result_others.png": lambda: pictogram(
        64, dots=[((0.26, 0.5), 0.08), ((0.5, 0.5), 0.08), ((0.74, 0.5), 0.08)]),
    # The icons of the settings rows, 62 units from the row's left edge.
    "images/icos/ico_setting_language.png": lambda: pictogram(
        48, rings=[((0.5, 0.5), 0.34)],
        lines=[[(0.16, 0.5), (0.84, 0.5)],
               [(0.5 + 0.15 * math.sin(math.radians(a)), 0.5 - 0.34 * math.cos(math.radians(a)))
                for a in range(0, 361, 24)]]),
    "images/icos/ico_setting_sharing.png": lambda: pictogram(
        48, lines=[[(0.7, 0.26), (0.3, 0.5), (0.7, 0.74)]],
        dots=[((0.7, 0.26), 0.1), ((0.3, 0.5), 0.1), ((0.7, 0.74), 0.1)]),
    "images/icos/ico_setting_rating.png": lambda: pictogram(
        48, lines=[[(0.5 + r * math.sin(math.radians(36 * i)),
                     0.54 - r * math.cos(math.radians(36 * i)))
                    for i, r in zip(range(11), [0.36, 0.15] * 5 + [0.36])]]),
    "images/icos/ico_setting_policy.png": lambda: pictogram(
        48, lines=[[(0.5, 0.14), (0.8, 0.26), (0.74, 0.62), (0.5, 0.86), (0.26, 0.62),
                    (0.2, 0.26), (0.5, 0.14)], [(0.38, 0.5), (0.47, 0.6), (0.64, 0.4)]]),
    "images/icos/ico_setting_about.png": lambda: pictogram(
        48, rings=[((0.5, 0.5), 0.34)], lines=[[(0.5, 0.46), (0.5, 0.68)]],
        dots=[((0.5, 0.33), 0.05)]),
    "images/icos/ico_setting_result_history.png": lambda: pictogram(
        48, rings=[((0.5, 0.5), 0.34)], lines=[[(0.5, 0.28), (0.5, 0.5), (0.66, 0.6)]]),
    "images/icos/ico_setting_device_info.png": lambda: pictogram(
        48, lines=[PHONE, [(0.42, 0.36), (0.58, 0.36)], [(0.42, 0.5), (0.58, 0.5)]]),
    "images/icos/ico_setting_shop_map.png": lambda: pictogram(
        48, lines=[[(0.5, 0.86)] + arc(0.5, 0.38, 0.24, 220, 500, 16) + [(0.5, 0.86)]],
        dots=[((0.5, 0.4), 0.07)]),
})

# ---- End of the row and item views and the settings menu. ----


# ---- Spare widgets, hand hints and the policy popup. ----


def shape_image(width, height, inside_at, fill, outline, outline_width):
    """A shape whose signed distance inside its edge inside_at(x, y) gives, in pixels: `fill`
    within, `outline` along the edge for outline_width pixels, anti-aliased both ways."""
    def shape_and_fill(x, y):
        inside = inside_at(x, y)
        return edge_coverage(inside), edge_coverage(inside - outline_width)

    return draw_shaded(width, height, shape_and_fill, outline, fill)


def pointing_hand(fill, outline, mirrored=False):
    """A hand pointing up whose fingertip is the image's centre, so that a hint placed at a
    point touches it there: the upper half is clear."""
    width, height = 100, 200
    # Capsules as (start, end, radius), in pixels with rows running down.
    capsules = [
        ((50, 110), (50, 150), 10),   # the index finger
        ((64, 146), (64, 160), 9),    # the folded fingers' knuckles
        ((77, 150), (77, 164), 8),
        ((88, 156), (88, 168), 7),
        ((40, 172), (29, 157), 8),    # the thumb
        ((57, 168), (57, 174), 22),   # the palm
    ]

    def inside(x, y):
        if mirrored:
            x = width - x
        return max(radius - capsule_distance(x, y, start, end)
                   for start, end, radius in capsules)

    return shape_image(width, height, inside, fill, outline, 4)


def ring(size, radius, thickness, color):
    centre = size / 2
    return draw(size, size, lambda x, y: edge_coverage(
        thickness / 2 - abs(math.hypot(x - centre, y - centre) - radius)), color)


def soft_disc(size, color, strength):
    centre = size / 2
    return draw(size, size, lambda x, y: strength * edge_coverage(
        size * 0.45 - math.hypot(x - centre, y - centre)), color)


def dotted_spinner_frame(size, color, frame):
    """Twelve dots round an empty middle, wide enough for a short title; the dot at the head
    is solid and those behind it fade, the head moving one dot clockwise per frame."""
    centre = size / 2
    orbit = size * 0.41
    dot = size * 0.065
    step = 2 * math.pi / SPINNER_FRAME_COUNT

    def coverage(x, y):
        angle = math.atan2(x - centre, centre - y) % (2 * math.pi)
        spot = round(angle / step) % SPINNER_FRAME_COUNT
        dot_x = centre + orbit * math.sin(spot * step)
        dot_y = centre - orbit * math.cos(spot * step)
        behind = (frame - 1 - spot) % SPINNER_FRAME_COUNT
        return (edge_coverage(dot - math.hypot(x - dot_x, y - dot_y)) *
                (1.0 - 0.8 * behind / SPINNER_FRAME_COUNT))

    return draw(size, size, coverage, color)


def cancel_mark(size):
    """A round button in the text colour with a white cross."""
    centre = size / 2
    arm = size * 0.2
    strokes = (((centre - arm, centre - arm), (centre + arm, centre + arm)),
               ((centre - arm, centre + arm), (centre + arm, centre - arm)))

    def inside(x, y):
        return size * 0.46 - math.hypot(x - centre, y - centre)

    width, height, pixels = shape_image(size, size, inside, TEXT_COLOR, TEXT_COLOR, 0)
    for y in range(size):
        for x in range(size):
            cross = edge_coverage(size * 0.05 - min(
                capsule_distance(x + 0.5, y + 0.5, start, end) for start, end in strokes))
            if cross > 0:
                offset = (y * size + x) * 4
                color = [round(p + (255 - p) * cross) for p in TEXT_COLOR]
                pixels[offset:offset + 3] = bytes(color)
    return width, height, pixels


HAND_OUTLINE = (60, 58, 56)

IMAGES.update({
    # Scaled to whatever area asks for it; the tap-outs and the text entry's tap area.
    "images/imgs/img_pixel_transparent.png": transparent_pixel,
    # The loading spinner: a 220-unit box at opacity 153 and a white wheel 160 units wide,
    # both at the layout scale, with the title's 105 units inside the wheel.
    "images/imgs/ZyLoadingIndicator/transparentPixel.png": transparent_pixel,
    "images/imgs/ZyLoadingIndicator/zyloadingindicatorBg.png":
        lambda: rounded_square(220, 28, BUSY_BOX_COLOR),
    **{f"images/imgs/ZyLoadingIndicator/zyloadingindicator{frame:02d}.png":
       (lambda frame=frame: dotted_spinner_frame(160, WHITE, frame))
       for frame in range(1, SPINNER_FRAME_COUNT + 1)},
    # The same wheel in the text colour, round the icon of a check tile in progress on the
    # white dashboard and in the white auto-test popup.
    **{f"images/imgs/ZyLoadingIndicator/zyloadingindicatorDark{frame:02d}.png":
       (lambda frame=frame: dotted_spinner_frame(160, TEXT_COLOR, frame))
       for frame in range(1, SPINNER_FRAME_COUNT + 1)},
    # Hands at the layout scale, fingertip at the centre; rings grow up to five times.
    "images/imgs/HandAnimation/hand.png": lambda: pointing_hand(WHITE, HAND_OUTLINE),
    "images/imgs/HandAnimation/hand2.png": lambda: pointing_hand(PASSED_COLOR, WHITE),
    "images/imgs/HandAnimation/hand3.png": lambda: pointing_hand(WHITE, HAND_OUTLINE, True),
    "images/imgs/HandAnimation/hand4.png": lambda: pointing_hand(HAND_OUTLINE, WHITE),
    "images/imgs/HandAnimation/bound.png": lambda: ring(60, 26, 5, TEXT_COLOR),
    "images/imgs/HandAnimation/bound2.png": lambda: soft_disc(60, TEXT_COLOR, 0.6),
    # The policy box in its own 508 x 1000 units: the close mark in its top-right corner
    # and the loading ring in the middle of the page area.
    "images/imgs/PolicyPopup/policypopupBg.png": lambda: shape_image(
        508, 1000, lambda x, y: 24 - math.hypot(max(abs(x - 254) - 230, 0.0),
                                                max(abs(y - 500) - 476, 0.0)),
        WHITE, WHITE, 0),
    "images/imgs/PolicyPopup/policypopupCancel.png": lambda: cancel_mark(56),
    "images/imgs/PolicyPopup/policypopupLoading.png": lambda: ring(100, 42, 10, TEXT_COLOR),
})

# ---- End of the spare widgets, hand hints and the policy popup. ----


# ---- Splash, language, QR-code and device-information screens. ----

LINK_BLUE = (25, 157, 240)


def strokes(size, color, lines, stroke=0.08):
    """Polylines of points in units of the image's side, in one colour on a clear ground."""
    segments = [(line[i], line[i + 1]) for line in lines for i in range(len(line) - 1)]

    def coverage(x, y):
        u, v = x / size, y / size
        distance = min(capsule_distance(u, v, start, end) for start, end in segments)
        return edge_coverage((stroke / 2 - distance) * size)

    return draw(size, size, coverage, color)


IMAGES.update({
    # The splash logo at the splash's own scale: the small logo's badge made round.
    "images/icos/ico_logo_splash.png": lambda: small_logo(200, 200),
    # A language row's check mark, vertically centred with its right edge at 610 units.
    "images/icos/ico_language_checked.png":
        lambda: strokes(44, LINK_BLUE, [((0.16, 0.54), (0.4, 0.78), (0.84, 0.26))], 0.12),
    # The top bar's back and share marks, centred in a tap area of the bar's 88 units.
    "images/btns/btn_result_back.png":
        lambda: strokes(88, TEXT_COLOR, [((0.56, 0.28), (0.36, 0.5), (0.56, 0.72))]),
    "images/btns/btn_result_share2.png": lambda: strokes(88, TEXT_COLOR, [
        ((0.5, 0.2), (0.5, 0.6)), ((0.38, 0.32), (0.5, 0.2), (0.62, 0.32)),
        ((0.4, 0.44), (0.3, 0.44), (0.3, 0.78), (0.7, 0.78), (0.7, 0.44), (0.6, 0.44))]),
})

# ---- End of the splash, language, QR-code and device-information screens. ----


# ---- Check screens: the template's tap areas and the proximity and place-down hints. ----

def marked_button(width, height, fill, lines, mark_centre_x=None):
    """A rounded button in `fill` with white polylines, in units of a square of the button's
    height centred on it, or on mark_centre_x; a square button is round."""
    side = height
    left = (width / 2 if mark_centre_x is None else mark_centre_x) - side / 2
    top = (height - side) / 2
    segments = [(line[i], line[i + 1]) for line in lines for i in range(len(line) - 1)]

    def body_and_mark(x, y):
        body = edge_coverage(rounded_rectangle_inside(x, y, width, height, height / 2))
        if body <= 0:
            return body, 0
        u, v = (x - left) / side, (y - top) / side
        return body, edge_coverage(side * (0.05 - min(capsule_distance(u, v, start, end)
                                                      for start, end in segments)))

    return draw_shaded(width, height, body_and_mark, fill, WHITE)


SKIP_MARK = [((0.3, 0.3), (0.5, 0.5), (0.3, 0.7)), ((0.5, 0.3), (0.7, 0.5), (0.5, 0.7))]
PAUSE_MARK = [((0.4, 0.3), (0.4, 0.7)), ((0.6, 0.3), (0.6, 0.7))]
START_MARK = [((0.38, 0.3), (0.7, 0.5), (0.38, 0.7), (0.38, 0.3))]
FAIL_MARK = [((0.34, 0.34), (0.66, 0.66)), ((0.66, 0.34), (0.34, 0.66))]
PASS_MARK = [((0.3, 0.52), (0.44, 0.66), (0.7, 0.36))]
RESTART_MARK = [arc(0.5, 0.5, 0.2, 40, 320), [(0.63, 0.25), (0.63, 0.35), (0.73, 0.35)]]
SKIP_COLOR = (246, 185, 46)
PAUSE_COLOR = (75, 141, 215)


def hint_picture(width, height, lines):
    """A line drawing in the text colour on a clear ground, in units of the picture's width."""
    segments = [(line[i], line[i + 1]) for line in lines for i in range(len(line) - 1)]

    def coverage(x, y):
        u, v = x / width, y / width
        distance = min(capsule_distance(u, v, start, end) for start, end in segments)
        return edge_coverage((0.015 - distance) * width)

    return draw(width, height, coverage, TEXT_COLOR)


# A phone upright, 0.5 wide and about 0.95 high in units of the picture's width.
HINT_PHONE = [rectangle(0.25, 0.05, 0.75, 1.0), [(0.42, 0.12), (0.58, 0.12)],
              [(0.45, 0.93), (0.55, 0.93)]]
# A phone lying on a table, seen from the side, and a hand lowering it from the left.
PLACEDOWN_TABLE = [[(0.05, 0.62), (0.95, 0.62)], rectangle(0.3, 0.52, 0.7, 0.58)]
PLACEDOWN_ARROW = [[(0.5, 0.12), (0.5, 0.42)], [(0.42, 0.34), (0.5, 0.42), (0.58, 0.34)]]
PLACEDOWN_HAND = [[(0.16, 0.3), (0.3, 0.5), (0.34, 0.56)], [(0.06, 0.36), (0.2, 0.52)]]


def mirrored(lines):
    return [[(1 - u, v) for u, v in line] for line in lines]


# ---- Hint scenes: filled shapes drawn over each other, for pictures that show an object
# resting on another or a key on a phone's edge. Coordinates are the picture's own pixels,
# rows running down. ----

INK_HALF_WIDTH = 4.5
SCREEN_COLOR = (222, 232, 242)
LIT_SCREEN_COLOR = (255, 246, 204)
SURFACE_COLOR = (236, 235, 233)
SURFACE_SIDE_COLOR = (214, 212, 209)
SHADOW = (*TEXT_COLOR, 0.22)


def rounded_box(left, top, right, bottom, radius):
    """Signed distance inside a rounded rectangle, in pixels."""
    half_width, half_height = (right - left) / 2, (bottom - top) / 2
    centre_x, centre_y = left + half_width, top + half_height

    def inside(x, y):
        qx = abs(x - centre_x) - half_width + radius
        qy = abs(y - centre_y) - half_height + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0)
        return radius - outside

    return inside


def polygon(points):
    """Signed distance inside a closed polygon, in pixels."""
    edges = list(zip(points, points[1:] + points[:1]))

    def inside(x, y):
        distance = min(capsule_distance(x, y, start, end) for start, end in edges)
        crossings = sum(1 for (x0, y0), (x1, y1) in edges
                        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0))
        return distance if crossings % 2 else -distance

    return inside


def disc(cx, cy, radius):
    return lambda x, y: radius - math.hypot(x - cx, y - cy)


def ellipse(cx, cy, radius_x, radius_y, direction=(1.0, 0.0)):
    """An ellipse whose first radius lies along the unit vector `direction`; close enough to
    a distance for flat ellipses' edges to be anti-aliased evenly."""
    def inside(x, y):
        along = (x - cx) * direction[0] + (y - cy) * direction[1]
        across = (y - cy) * direction[0] - (x - cx) * direction[1]
        return min(radius_x, radius_y) * (1 - math.hypot(along / radius_x, across / radius_y))

    return inside


def moved(inside, dx, dy):
    return lambda x, y: inside(x - dx, y - dy)


def fill(inside, color, opacity=1.0):
    return lambda x, y: (opacity * edge_coverage(inside(x, y)), color)


def outlined(inside, color, line_color=TEXT_COLOR, half_width=INK_HALF_WIDTH):
    """The shape in `color` inside an ink line centred on its edge."""
    def paint(x, y):
        distance = inside(x, y)
        coverage = edge_coverage(distance + half_width)
        if coverage <= 0:
            return 0.0, color
        share = edge_coverage(distance - half_width)
        return coverage, tuple(line + (body - line) * share
                               for line, body in zip(line_color, color))

    return paint


def ink(lines, half_width=INK_HALF_WIDTH, color=TEXT_COLOR):
    """Polylines of points, in pixels."""
    segments = [(line[i], line[i + 1]) for line in lines for i in range(len(line) - 1)]
    return lambda x, y: (edge_coverage(half_width - min(
        capsule_distance(x, y, start, end) for start, end in segments)), color)


def scene(width, height, layers):
    """Paints the layers, each a function of a pixel centre giving (coverage, colour), over
    each other in order on a clear ground."""
    pixels = bytearray(width * height * 4)
    for y in range(height):
        for x in range(width):
            alpha, premultiplied = 0.0, [0.0, 0.0, 0.0]
            for layer in layers:
                coverage, color = layer(x + 0.5, y + 0.5)
                if coverage <= 0:
                    continue
                coverage = min(coverage, 1.0)
                premultiplied = [c * coverage + p * (1 - coverage)
                                 for c, p in zip(color, premultiplied)]
                alpha = coverage + alpha * (1 - coverage)
            if alpha > 0:
                offset = (y * width + x) * 4
                pixels[offset:offset + 4] = bytes(
                    (*(round(p / alpha) for p in premultiplied), round(255 * alpha)))
    return width, height, pixels


def front_phone(left, top, right, bottom, screen_color=SCREEN_COLOR, chin=None):
    """A phone seen from the front: white, with a screen, an earpiece over it and `chin`
    pixels under it, room for a home key."""
    width = right - left
    middle = (left + right) / 2
    bezel = width * 0.09
    brow = width * 0.24
    chin = width * 0.14 if chin is None else chin
    return [outlined(rounded_box(left, top, right, bottom, width * 0.14), WHITE),
            outlined(rounded_box(left + bezel, top + brow, right - bezel, bottom - chin, 4),
                     screen_color, half_width=2.5),
            ink([[(middle - width * 0.12, top + brow / 2), (middle + width * 0.12, top + brow / 2)]],
                3)]


# ---- End of the hint scenes' shapes. ----

# ---- Home- and power-key pictures: the key drawn where the screen's hand presses it. ----


def home_key_picture():
    # The hand ends 72 units under the picture's centre, on the key.
    return scene(300, 300, front_phone(90, 6, 210, 246, chin=44) +
                 [fill(disc(150, 222, 15), TEXT_COLOR)])


def android_power_key_picture():
    # The hand ends at (132, 166) of the picture, on the key that stands out of the phone's
    # right edge; the phone keeps left of it, where the hand does not cover it.
    return scene(300, 300, [fill(rounded_box(116, 136, 146, 196, 6), TEXT_COLOR)] +
                 front_phone(14, 30, 124, 270))


# ---- Charge pictures. ----

# The cable picture is drawn a second time over the plug, 1 left and 7 lower, so that its
# opaque phone hides the part of the plug that has gone in; what is not filled shows twice.
CHARGE_PHONE = (296, 20, 394, 220)
CHARGE_CABLE = [(347, 296), (347, 340), (341, 356), (327, 366), (300, 368)]


def charge_cable_picture():
    left, top, right, bottom = CHARGE_PHONE
    return scene(400, 400, [
        # A laptop: its lid and its base, the cable going into the base's side.
        outlined(rounded_box(60, 196, 262, 346, 10), WHITE),
        outlined(rounded_box(76, 212, 246, 332, 3), SCREEN_COLOR, half_width=2.5),
        outlined(rounded_box(30, 346, 296, 382, 12), WHITE),
        ink([[(132, 364), (194, 364)]], 3),
        ink([CHARGE_CABLE]),
        *front_phone(left, top, right, bottom, chin=30),
        # The charging port under the screen.
        fill(rounded_box(335, 204, 359, 210, 3), TEXT_COLOR),
    ])


def charge_plug_picture():
    # The plug points up: its metal tip goes into the phone and its cable leaves downwards to
    # meet the cable picture's.
    return scene(60, 100, [
        outlined(rounded_box(21, 0, 39, 30, 3), SURFACE_SIDE_COLOR, half_width=2.5),
        fill(rounded_box(12, 26, 48, 72, 8), TEXT_COLOR),
        fill(polygon([(20, 70), (40, 70), (35, 86), (25, 86)]), TEXT_COLOR),
        ink([[(30, 84), (30, 100)]]),
    ])


# The wireless screen's phone, 160 x 300, lies on the charger's mat seen from above; its
# centre sits 5 right of and 33 above the mat's.
WIRELESS_PHONE = (8, 6, 146, 286)


def wireless_charger_picture():
    mat = rounded_box(12, 24, 388, 186, 60)
    waves = [arc(200, 105, radius, side - 32, side + 32, 8)
             for radius in (106, 126, 146) for side in (90, 270)]
    return scene(400, 200, [outlined(mat, SURFACE_COLOR),
                            ink([arc(200, 105, 56, 0, 360, 48)], 2.5, SURFACE_SIDE_COLOR),
                            ink(waves, 3.5, PASSED_COLOR)])


def wireless_phone_picture():
    left, top, right, bottom = WIRELESS_PHONE
    return scene(160, 300, [fill(moved(rounded_box(left, top, right, bottom, 20), 7, 7),
                                 TEXT_COLOR, 0.22)] +
                 front_phone(left, top, right, bottom, chin=36) +
                 [outlined(disc((left + right) / 2, bottom - 18, 9), WHITE, half_width=2)])


# ---- The light screen: a table seen from above at a slant, the phone lying on it and a
# desk lamp standing on it. ----

# A point of the table's plane, `across` to the right and `away` from the viewer, in pixels
# of a picture in which (0, 0) of the plane falls at `origin`.
def on_table(origin, across, away):
    return (origin[0] + across + 0.25 * away, origin[1] - 0.5 * away)


def table_patch(origin, left, right, near, far):
    return [on_table(origin, left, near), on_table(origin, right, near),
            on_table(origin, right, far), on_table(origin, left, far)]


def surface_picture():
    origin = (20, 215)
    top = polygon(table_patch(origin, 0, 370, 0, 360))
    front = polygon([(20, 215), (390, 215), (390, 233), (20, 233)])
    side = polygon([(390, 215), (480, 35), (480, 53), (390, 233)])
    return scene(500, 250, [outlined(front, SURFACE_SIDE_COLOR), outlined(side, SURFACE_SIDE_COLOR),
                            outlined(top, SURFACE_COLOR)])


# The phone's centre falls at (100, 100) of its 200 x 200 picture.
LIGHT_PHONE_CENTRE = (100, 100)


def lying_phone_picture(screen_color):
    centre = LIGHT_PHONE_CENTRE
    body = table_patch(centre, -42, 42, -90, 90)
    edge = polygon([body[0], body[1], body[2], (body[2][0], body[2][1] + 7),
                    (body[1][0], body[1][1] + 7), (body[0][0], body[0][1] + 7)])
    return scene(200, 200, [
        fill(moved(polygon(body), 8, 6), TEXT_COLOR, 0.22),
        outlined(edge, SURFACE_SIDE_COLOR),
        outlined(polygon(body), WHITE),
        outlined(polygon(table_patch(centre, -33, 33, -72, 68)), screen_color, half_width=2.5),
        ink([[on_table(centre, -12, 80), on_table(centre, 12, 80)]], 2.5),
    ])


def desk_lamp_picture(is_on):
    # The lamp stands on the table right of the phone, its shade turned down towards it.
    head, towards = (58, 40), (-0.59, 0.81)
    normal = (towards[1], -towards[0])

    def along(distance, off):
        return (head[0] + towards[0] * distance + normal[0] * off,
                head[1] + towards[1] * distance + normal[1] * off)

    shade = polygon([along(-6, 9), along(-6, -9), along(28, -22), along(28, 22)])
    layers = [fill(ellipse(112, 134, 28, 9), TEXT_COLOR),
              ink([[(112, 130), (122, 80), (head[0] + 4, head[1] - 4)]], 4),
              fill(shade, TEXT_COLOR),
              outlined(ellipse(*along(28, 0), 7, 21, towards), WARNING_COLOR if is_on else WHITE,
                       half_width=2.5)]
    if is_on:
        layers.append(ink([[along(44, off * 0.5), along(60, off)] for off in (-26, 0, 26)],
                          3.5, WARNING_COLOR))
    return scene(150, 150, layers)


# ---- End of the hint scenes. ----


IMAGES.update({
    # The two-button bar: 293 x 104 tap areas whose label starts 140 (skip) or 105 (pause)
    # units from the left, right of the mark.
    "images/btns/btn_skip_left.png": lambda: marked_button(293, 104, SKIP_COLOR, SKIP_MARK, 90),
    "images/btns/btn_pause_right.png": lambda: marked_button(293, 104, PAUSE_COLOR,
                                                             PAUSE_MARK, 60),
    # Round tap areas of 105 units with their label under them, and the guided 150-unit ones.
    "images/btns/btn_skip_round.png": lambda: marked_button(105, 105, SKIP_COLOR, SKIP_MARK),
    "images/btns/btn_pause_round.png": lambda: marked_button(105, 105, PAUSE_COLOR, PAUSE_MARK),
    "images/btns/btn_start_round.png": lambda: marked_button(105, 105, PASSED_COLOR,
                                                             START_MARK),
    "images/btns/btn_fail_round.png": lambda: marked_button(105, 105, FAILED_COLOR, FAIL_MARK),
    "images/btns/btn_pass_round.png": lambda: marked_button(105, 105, PASSED_COLOR, PASS_MARK),
    "images/btns/btn_restart_round.png": lambda: marked_button(105, 105, PAUSE_COLOR,
                                                               RESTART_MARK),
    "images/btns/btn_fail_round2.png": lambda: marked_button(150, 150, FAILED_COLOR,
                                                             FAIL_MARK),
    "images/btns/btn_pass_round2.png": lambda: marked_button(150, 150, PASSED_COLOR,
                                                             PASS_MARK),
    # The proximity hint: a phone whose top the hand covers; the hand's fingertip is its
    # centre, as for every hand hint.
    "images/imgs/img_hint_iphone5.png": lambda: hint_picture(300, 300, HINT_PHONE),
    "images/imgs/img_hint_proximity_hand.png": lambda: pointing_hand(WHITE, HAND_OUTLINE),
    # The place-down hint, for the right hand and mirrored for the left.
    "images/imgs/img_hint_placedown_right.png": lambda: hint_picture(
        400, 300, PLACEDOWN_TABLE + PLACEDOWN_ARROW + mirrored(PLACEDOWN_HAND)),
    "images/imgs/img_hint_placedown_left.png": lambda: hint_picture(
        400, 300, PLACEDOWN_TABLE + PLACEDOWN_ARROW + PLACEDOWN_HAND),
})

# ---- End of the check screens. ----


# ---- Result-detail screen. ----

FRAME_LINE_COLOR = (218, 218, 218)


def rounded_frame(width, height, radius, line, line_color, fill_color):
    """A rounded rectangle filled with `fill_color` inside a `line`-wide border."""
    half_width, half_height = width / 2, height / 2

    def inside_by(x, y):
        # Distance inside the rounded outline; negative outside it.
        dx = max(abs(x - half_width) - (half_width - radius), 0.0)
        dy = max(abs(y - half_height) - (half_height - radius), 0.0)
        if dx > 0 and dy > 0:
            return radius - math.hypot(dx, dy)
        return min(half_width - abs(x - half_width), half_height - abs(y - half_height))

    def shape_and_border(x, y):
        inside = inside_by(x, y)
        return edge_coverage(inside), 1.0 - edge_coverage(inside - line)

    return draw_shaded(width, height, shape_and_border, fill_color, line_color)


IMAGES.update({
    # The frame round the 605 x 645 grid of check tiles, centred 460 units up the frame.
    "images/imgs/img_result_bound_groups.png":
        lambda: rounded_frame(621, 661, 20, 2, FRAME_LINE_COLOR, WHITE),
})

# ---- End of the result-detail screen. ----

# ---- Audio and button checks: the mute-switch, volume-key, home-key and power-key hints. ----

# A phone seen from its left side edge, with the mute switch flipped down near the top.
HINT_MUTE_SWITCH = [rectangle(0.25, 0.05, 0.75, 1.0), rectangle(0.2, 0.16, 0.25, 0.24),
                    [(0.1, 0.17), (0.1, 0.25)], [(0.06, 0.21), (0.1, 0.25), (0.14, 0.21)]]
# Volume keys on the left edge, and an arrow beside the key to press.
HINT_VOLUME_KEYS = [rectangle(0.25, 0.05, 0.75, 1.0), rectangle(0.2, 0.28, 0.25, 0.36),
                    rectangle(0.2, 0.4, 0.25, 0.48)]
HINT_VOLUME_UP_ARROW = [[(0.1, 0.36), (0.1, 0.28)], [(0.06, 0.32), (0.1, 0.28), (0.14, 0.32)]]
HINT_VOLUME_DOWN_ARROW = [[(0.1, 0.4), (0.1, 0.48)], [(0.06, 0.44), (0.1, 0.48), (0.14, 0.44)]]
# The other platforms' pictures: a home key under the screen, and power keys on the right
# and the top edges.
HINT_HOME_KEY = [rectangle(0.42, 0.86, 0.58, 0.96)]
HINT_POWER_KEY = [rectangle(0.75, 0.3, 0.8, 0.42)]
HINT_TOP_POWER_KEY = [rectangle(0.6, 0.0, 0.7, 0.05)]

IMAGES.update({
    # Centred 1136 - 638 units up the frame on the mute-switch screen.
    "images/imgs/img_hint_mute_switch.png": lambda: hint_picture(300, 300, HINT_MUTE_SWITCH),
    # Centred at (320, 518) on the volume-key screen.
    "images/imgs/img_hint_volume_up.png": lambda: hint_picture(
        300, 300, HINT_VOLUME_KEYS + HINT_VOLUME_UP_ARROW),
    "images/imgs/img_hint_volume_down.png": lambda: hint_picture(
        300, 300, HINT_VOLUME_KEYS + HINT_VOLUME_DOWN_ARROW),
    # The home- and power-key screen's pictures; the hand hints point at the keys drawn here.
    "images/imgs/img_hint_iphone6_home_button.png": home_key_picture,
    "images/imgs/img_hint_android_power_button.png": android_power_key_picture,
    "images/imgs/img_hint_iphone6_power_button.png": lambda: hint_picture(
        300, 300, HINT_PHONE + HINT_HOME_KEY + HINT_TOP_POWER_KEY),
    "images/imgs/img_hint_iphonex_power_button.png": lambda: hint_picture(
        300, 300, HINT_PHONE + HINT_POWER_KEY),
    # The headset hint: a 424 x 358 picture; the jack, the plug-in mark and the removal mark
    # sit in its own units, the marks centred at (231, 209).
    "images/imgs/img_hint_headset_plugin_bg.png": lambda: hint_picture(
        424, 358, [rectangle(0.3, 0.05, 0.7, 0.95), [(0.545, 0.0), (0.545, 0.2)]]),
    "images/imgs/img_hint_headset_plugin_jack.png": lambda: hint_picture(
        60, 120, [rectangle(0.3, 0.1, 0.7, 1.9)]),
    "images/imgs/img_hint_headset_plugin_success.png": lambda: marked_button(
        60, 60, PASSED_COLOR, PASS_MARK),
    "images/imgs/img_hint_headset_plugin_remove.png": lambda: marked_button(
        60, 60, FAILED_COLOR, FAIL_MARK),
})

# ---- End of the audio and button checks. ----


# ---- Compass, light and Wi-Fi and cellular screens. ----

# A compass rose with its four marks, and a needle pointing up; both turn about their centre.
COMPASS_ROSE = [arc(0.5, 0.5, 0.45, 0, 360, 48), [(0.5, 0.05), (0.5, 0.13)],
                [(0.95, 0.5), (0.87, 0.5)], [(0.5, 0.95), (0.5, 0.87)], [(0.05, 0.5), (0.13, 0.5)]]
COMPASS_NEEDLE = [[(0.5, 0.15), (0.42, 0.5), (0.5, 0.85), (0.58, 0.5), (0.5, 0.15)],
                  [(0.5, 0.15), (0.5, 0.5)]]
# A Wi-Fi mark crossed out.
WIFI_OFF = [arc(0.5, 0.75, 0.45, -50, 50), arc(0.5, 0.75, 0.3, -50, 50),
            arc(0.5, 0.75, 0.15, -50, 50), [(0.15, 0.1), (0.85, 0.8)]]

IMAGES.update({
    # Centred 482 units up the frame, the needle over the rose.
    "images/imgs/img_hint_compass_bg.png": lambda: hint_picture(300, 300, COMPASS_ROSE),
    "images/imgs/img_hint_compass_arrow.png": lambda: hint_picture(300, 300, COMPASS_NEEDLE),
    # The light hint, centred at (320, 429), (308, 448) and (417, 531): the phone lying on
    # the table beside a blinking desk lamp; its screen lights up when the sensor saw the
    # change. The vibration screen shows the table alone.
    "images/imgs/img_hint_vibration_surface.png": surface_picture,
    "images/imgs/img_hint_iphone5_light_min.png": lambda: lying_phone_picture(TEXT_COLOR),
    "images/imgs/img_hint_iphone5_light_max.png": lambda: lying_phone_picture(LIT_SCREEN_COLOR),
    "images/imgs/img_hint_light_source_off.png": lambda: desk_lamp_picture(False),
    "images/imgs/img_hint_light_source_on.png": lambda: desk_lamp_picture(True),
    # Shown at 0.6 times the layout scale, 709 units up the frame.
    "images/imgs/img_hint_cellular_wifi_off.png": lambda: hint_picture(300, 300, WIFI_OFF),
})

# ---- End of the compass, light and Wi-Fi and cellular screens. ----


# ---- Multi-touch, 3D-touch and appearance screens. ----

NEXT_MARK = [((0.42, 0.3), (0.62, 0.5), (0.42, 0.7))]

IMAGES.update({
    # The two touch markers, 120 units round, numbered by their dots; they grow to 1.5 times
    # while a finger holds them.
    "images/icos/ico_multi_touch_point_1.png": lambda: pictogram(
        120, rings=[((0.5, 0.5), 0.4)], dots=[((0.5, 0.5), 0.08)]),
    "images/icos/ico_multi_touch_point_2.png": lambda: pictogram(
        120, rings=[((0.5, 0.5), 0.4)], dots=[((0.4, 0.5), 0.08), ((0.6, 0.5), 0.08)]),
    # The touch phase's picture, centred 322 units up the frame, and its hand hint.
    "images/icos/ico_multi_touch_in_progress.png": lambda: hint_picture(
        300, 200, [rectangle(0.1, 0.05, 0.9, 0.62), arc(0.35, 0.33, 0.1, 0, 360, 24),
                   arc(0.65, 0.33, 0.1, 0, 360, 24)]),
    "images/imgs/img_hint_multi_touch_hand.png": lambda: pointing_hand(WHITE, HAND_OUTLINE),
    # The pressure phase's picture, which grows up to 1.5 times with the pressure.
    "images/icos/ico_3d_touch_in_progress.png": lambda: ring(200, 70, 12, PASSED_COLOR),
    # The guided next button of the appearance question, in place of the guided skip one.
    "images/btns/btn_next_round2.png": lambda: marked_button(150, 150, PASSED_COLOR, NEXT_MARK),
})

# ---- End of the multi-touch, 3D-touch and appearance screens. ----


# ---- Shake screen. ----

IMAGES.update({
    # Centred at (320, 543); it rocks about its centre, so the phone is drawn upright there,
    # with motion marks on both sides.
    "images/icos/ico_shake_the_phone.png": lambda: hint_picture(
        300, 300, [rectangle(0.35, 0.15, 0.65, 0.85), [(0.45, 0.22), (0.55, 0.22)],
                   arc(0.5, 0.5, 0.3, 150, 210, 8), arc(0.5, 0.5, 0.3, -30, 30, 8)]),
})

# ---- End of the shake screen. ----

# ---- Barometer screen. ----

IMAGES.update({
    # The gauge and its needle share the centre (320, 482); the needle points up at rest and
    # turns about its centre, so it is drawn from the middle upwards.
    "images/imgs/img_hint_barometer_bg.png": lambda: hint_picture(
        300, 300, [arc(0.5, 0.5, 0.45, 0, 360, 48), [(0.5, 0.05), (0.5, 0.12)],
                   [(0.05, 0.5), (0.12, 0.5)], [(0.95, 0.5), (0.88, 0.5)]]),
    "images/imgs/img_hint_barometer_arrow.png": lambda: hint_picture(
        300, 300, [[(0.5, 0.5), (0.5, 0.15)], [(0.46, 0.2), (0.5, 0.15), (0.54, 0.2)]]),
})

# ---- End of the barometer screen. ----


# ---- Phone-call screen. ----

IMAGES.update({
    # Centred at (320, 702) while the call is placed: the receiver with two waves.
    "images/icos/ico_phone_call_in_progress.png": lambda: pictogram(
        CHECK_ICON_SIZE, lines=CHECK_ICONS["ico_phone_call"]["lines"] + [
            arc(0.3, 0.7, 0.5, 20, 70, 6), arc(0.3, 0.7, 0.62, 20, 70, 8)]),
})

# ---- End of the phone-call screen. ----


# ---- Charge screen. ----

IMAGES.update({
    # The cable picture holds the plug at (347, 96..145) and the charging sign at (347, 281)
    # in its own 400 x 400 coordinates, y upwards: the plug rises into the phone's port and
    # the sign shows on its screen.
    "images/imgs/img_hint_charge_bg.png": charge_cable_picture,
    "images/imgs/img_hint_charge_micro_usb.png": charge_plug_picture,
    "images/imgs/img_hint_charge_icon.png": lambda: hint_picture(
        60, 60, [[(0.6, 0.1), (0.3, 0.55), (0.6, 0.5), (0.4, 0.9)]]),
    "images/imgs/img_hint_wireless_charger.png": wireless_charger_picture,
    "images/imgs/img_hint_iphone5_wireless_charge.png": wireless_phone_picture,
    "images/imgs/img_hint_disconnect_cable.png": lambda: hint_picture(
        200, 200, [[(0.2, 0.2), (0.8, 0.8)], [(0.8, 0.2), (0.2, 0.8)]]),
})

# ---- End of the charge screen. ----

# ---- Main screen: the top bar's marks and badges and the auto-test bar. ----

STOP_COLOR = (219, 62, 80)


def capsule(width, height, color):
    """A capsule as high as the image, filled with `color`."""
    radius = height / 2
    return draw(width, height, lambda x, y: edge_coverage(
        radius - capsule_distance(x, y, (radius, radius), (width - radius, radius))), color)


def shadowed_disc(size, radius, shadow):
    """A white disc of `radius` with a faint shadow `shadow` pixels wide around it."""
    half = size / 2
    pixels = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            distance = math.hypot(x + 0.5 - half, y + 0.5 - half)
            body = edge_coverage(radius - distance)
            fade = max(0.0, 1 - (distance - radius) / shadow) if distance > radius else 0.0
            offset = (y * size + x) * 4
            if body > 0:
                shade = [round(t + (255 - t) * body) for t in TEXT_COLOR]
                pixels[offset:offset + 4] = bytes((*shade, round(255 * max(body, 0.25))))
            elif fade > 0:
                pixels[offset:offset + 4] = bytes((*TEXT_COLOR, round(60 * fade * fade)))
    return size, size, pixels


def bar_with_shadow(width, height, shadow, top_only):
    """A white band with a shadow fading out of its top edge, and of its bottom edge too."""
    pixels = bytearray(width * height * 4)
    for y in range(height):
        from_edge = min(y, height - 1 - y) if not top_only else y
        if from_edge < shadow:
            alpha = round(70 * (1 - (from_edge + 0.5) / shadow) ** 2)
            row = bytes((*[round(t + (255 - t) * (1 - alpha / 255)) for t in TEXT_COLOR], 255))
        else:
            row = bytes((*WHITE, 255))
        pixels[y * width * 4:(y + 1) * width * 4] = row * width
    return width, height, pixels


IMAGES.update({
    # The top bar's menu and refresh marks, centred in tap areas of the bar's 88 units.
    "images/icos/ico_menu_list.png": lambda: strokes(
        64, TEXT_COLOR, [((0.2, 0.3), (0.8, 0.3)), ((0.2, 0.5), (0.8, 0.5)),
                         ((0.2, 0.7), (0.8, 0.7))], 0.09),
    "images/icos/ico_refresh.png": lambda: strokes(
        64, TEXT_COLOR, [arc(0.5, 0.52, 0.26, 30, 320, 20),
                         [(0.56, 0.16), (0.66, 0.28), (0.52, 0.36)]], 0.09),
    # Shown at 1.2 times the layout scale under the top bar, each with its white count.
    "images/icos/ico_title_passed.png": lambda: capsule(190, 56, PASSED_COLOR),
    "images/icos/ico_title_failed.png": lambda: capsule(190, 56, FAILED_COLOR),
    # The middle bar: a band across the width and, behind the round button, a disc a little
    # larger than it.
    "images/imgs/img_shadow_middle_bar.png": lambda: bar_with_shadow(640, 80, 8, False),
    "images/imgs/img_shadow_middle_bar_circle.png": lambda: shadowed_disc(216, 98, 10),
    "images/imgs/img_shadow_bottom_bar.png": lambda: bar_with_shadow(640, 148, 10, True),
    # The auto-test button: a wide capsule under its label in the bottom bar; round in the
    # middle bar, where it shows start or stop.
    "images/btns/btn_auto_test.png": lambda: capsule(560, 90, PASSED_COLOR),
    "images/btns/btn_auto_test_start.png": lambda: marked_button(180, 180, PASSED_COLOR,
                                                                 START_MARK),
    "images/btns/btn_auto_test_pause.png": lambda: marked_button(180, 180, STOP_COLOR,
                                                                 PAUSE_MARK),
})

# ---- End of the main screen. ----


# ---- Result and history screens. ----


def round_badge(size, color):
    """A disc in `color`, as large as the ring of a result group."""
    half = size / 2
    return draw(size, size, lambda x, y: edge_coverage(
        size * 0.48 - math.hypot(x - half, y - half)), color)


IMAGES.update({
    # Each result group's round badge in the group's colour, 110 units like its ring.
    "images/icos/ico_result_round_red.png": lambda: round_badge(110, (219, 62, 80)),
    "images/icos/ico_result_round_yellow.png": lambda: round_badge(110, (246, 185, 46)),
    "images/icos/ico_result_round_green.png": lambda: round_badge(110, (49, 190, 77)),
    "images/icos/ico_result_round_light_green.png": lambda: round_badge(110, (127, 255, 200)),
    "images/icos/ico_result_round_blue.png": lambda: round_badge(110, (75, 141, 215)),
    "images/icos/ico_result_round_purple.png": lambda: round_badge(110, (182, 119, 211)),
})

# ---- End of the result and history screens. ----


# ---- Touch ID screen. ----

# A fingerprint: nested arcs open at the bottom, a little off centre as a finger's whorl is.
FINGERPRINT = [arc(0.5, 0.5, radius, 200 - 12 * step, 520 - 4 * step, 24)
               for step, radius in enumerate((0.08, 0.16, 0.24, 0.32, 0.4))]

IMAGES.update({
    # Centred across the screen, 688 units up the frame, while the mode runs.
    "images/icos/ico_touch_id_in_progress.png": lambda: hint_picture(200, 200, FINGERPRINT),
    # The guided settings button: its white label "Setting" sits centred on it.
    "images/btns/btn_go_to_setting.png": lambda: capsule(269, 100, PAUSE_COLOR),
})

# ---- End of the Touch ID screen. ----


# ---- Digitizer, start check and GPS screens. ----

# The digitizer's touched colour of the guided layout, for the cells its hint shows wiped.
WIPED_CELL_COLOR = (116, 120, 207)


def digitizer_sweep_panel(width, height, cells, cell_side, gap):
    """A hint panel with a row of cells across its middle, where the hand sweeps: the cells
    left of the middle are drawn wiped, the others untouched."""
    width, height, pixels = rounded_frame(width, height, 20, 2, FRAME_LINE_COLOR, WHITE)
    row_width = cells * cell_side + (cells - 1) * gap
    left = (width - row_width) / 2
    top = (height - cell_side) / 2
    for cell in range(cells):
        fill = WIPED_CELL_COLOR if cell < cells // 2 else FRAME_LINE_COLOR
        cell_left = round(left + cell * (cell_side + gap))
        for y in range(round(top), round(top + cell_side)):
            for x in range(cell_left, cell_left + cell_side):
                offset = (y * width + x) * 4
                pixels[offset:offset + 4] = bytes((*fill, 255))
    return width, height, pixels


IMAGES.update({
    # The digitizer's three hint panels, at the layout scale over the grid: the message centred
    # at (256, 69), the hand's first place at (285, 156) with cells where it sweeps 150 units
    # either way, and the time left centred at (173, 74), each in the panel's own units.
    "images/imgs/img_bg_auto_test_hint_2.png":
        lambda: rounded_frame(512, 138, 20, 2, FRAME_LINE_COLOR, WHITE),
    "images/imgs/img_bg_auto_test_hint_3.png": lambda: digitizer_sweep_panel(570, 312, 5, 60, 15),
    "images/imgs/img_bg_auto_test_hint_4.png":
        lambda: rounded_frame(346, 140, 20, 2, FRAME_LINE_COLOR, WHITE),
    "images/icos/ico_hint_digitizer_hand.png": lambda: pointing_hand(WHITE, HAND_OUTLINE),
    # The start check's rows: the service's icon centred 111 units from the left and its tick
    # at 572, rows 100 units apart.
    "images/icos/ico_gps.png": lambda: pictogram(72, **CHECK_ICONS["ico_gps2"]),
    "images/icos/ico_bluetooth.png": lambda: pictogram(72, **CHECK_ICONS["ico_bluetooth2"]),
    "images/icos/ico_touch_id.png": lambda: pictogram(72, **CHECK_ICONS["ico_touch_id2"]),
    "images/icos/ico_checkbox_on.png": lambda: marked_button(56, 56, PASSED_COLOR, PASS_MARK),
    # The start check's wide start tap area, its label 140 units from the left like skip's.
    "images/btns/btn_start_left.png": lambda: marked_button(293, 104, PASSED_COLOR,
                                                            START_MARK, 90),
})

# ---- End of the digitizer, start check and GPS screens. ----


# ---- Camera screen. ----

IMAGES.update({
    # The guided verdict row on the photo: restart, fail and pass, 150 units each.
    "images/btns/btn_restart_round2.png": lambda: marked_button(150, 150, PAUSE_COLOR,
                                                                RESTART_MARK),
})

# ---- End of the camera screen. ----


# ---- Flashlight and vibration screens. ----

# The back of a phone upright, its camera lens and the lit flash beside it, in units of the
# picture's width.
FLASH_RAYS = [[(0.6 + 0.06 * math.sin(a), 0.17 - 0.06 * math.cos(a)),
               (0.6 + 0.1 * math.sin(a), 0.17 - 0.1 * math.cos(a))]
              for a in (math.radians(45 * i) for i in range(8))]
FLASH_ON_PHONE = [rectangle(0.25, 0.05, 0.75, 0.95), arc(0.36, 0.17, 0.06, 0, 360, 24),
                  arc(0.6, 0.17, 0.03, 0, 360, 16)] + FLASH_RAYS
# A box standing on the surface, drawn at the surface's slant: its front, top and side.
FLASH_OBSTACLE = [rectangle(0.1, 0.5, 0.7, 1.2), [(0.1, 0.5), (0.3, 0.3), (0.9, 0.3), (0.7, 0.5)],
                  [(0.9, 0.3), (0.9, 1.0), (0.7, 1.2)]]

IMAGES.update({
    # The guided hand brings the phone, flash lit, onto the surface; its centre lands at
    # (308, 467), beside the obstacle centred at (490, 431).
    "images/imgs/img_hint_iphone5_flash_on.png": lambda: hint_picture(300, 300, FLASH_ON_PHONE),
    "images/imgs/img_hint_flash_obstacle.png": lambda: hint_picture(150, 190, FLASH_OBSTACLE),
    # Centred at (320, 702) above the vibration question: the vibration icon with a second
    # pair of motion marks.
    "images/icos/ico_vibration_in_progress.png": lambda: pictogram(
        CHECK_ICON_SIZE, lines=CHECK_ICONS["ico_vibration"]["lines"] + [
            [(0.1, 0.3), (0.1, 0.7)], [(0.9, 0.3), (0.9, 0.7)]]),
})

# ---- End of the flashlight and vibration screens. ----


# ---- Speaker and microphone, earpiece and headset screens. ----

# A person seen from the front; the phone picture comes to rest with its centre on the right
# ear, 108 units right of the person's centre.
LISTENER_HEAD = arc(0.5, 0.4, 0.2, 0, 360, 32)
LISTENER_EARS = [arc(0.29, 0.44, 0.05, 180, 360, 8), arc(0.71, 0.44, 0.05, 0, 180, 8)]
LISTENER_BODY = [[(0.44, 0.6), (0.44, 0.7), (0.2, 0.78), (0.12, 0.98)],
                 [(0.56, 0.6), (0.56, 0.7), (0.8, 0.78), (0.88, 0.98)]]
# A phone upright, 0.42 wide and 0.7 high, with the earpiece slot at the top; the square's
# margins give it strokes as heavy as the listener's.
EARPIECE_PHONE = [rectangle(0.29, 0.15, 0.71, 0.85), [(0.43, 0.2), (0.57, 0.2)],
                  [(0.45, 0.8), (0.55, 0.8)]]

IMAGES.update({
    # Centred 1136 - 448 units up the frame while the sample plays: the loudspeaker with three
    # waves.
    "images/icos/ico_speaker_play_in_progress.png": lambda: pictogram(
        CHECK_ICON_SIZE, lines=CHECK_ICONS["ico_speaker"]["lines"] + [
            arc(0.52, 0.5, 0.42, 50, 130, 10)]),
    # The earpiece screen's listener, centred 1136 - 669 units up the frame, and the phone
    # that the moving hint brings to its ear.
    "images/imgs/img_hint_earphone_human.png": lambda: hint_picture(
        360, 360, [LISTENER_HEAD] + LISTENER_EARS + LISTENER_BODY),
    "images/imgs/img_hint_iphone5_earphone.png": lambda: hint_picture(240, 240, EARPIECE_PHONE),
})

# ---- End of the speaker and microphone, earpiece and headset screens. ----


# ---- LCD test and glass screens. ----


def panel(width, height, radius, color, opacity):
    """A rounded panel in `color` at `opacity` (0 to 1), for texts laid over colours."""
    return draw(width, height, lambda x, y: opacity * edge_coverage(
        rounded_rectangle_inside(x, y, width, height, radius)), color)


IMAGES.update({
    # Over the colour stripes: the hint's 520 x 158 box centred at (300, 95.5), in the panel's
    # own units; the time left shares the digitizer's panel.
    "images/imgs/img_bg_auto_test_hint_1.png": lambda: panel(600, 191, 28, WHITE, 0.92),
    # The glass screen's guided time left, a 244-unit line on the white frame.
    "images/imgs/img_bg_time_left.png": lambda: capsule(280, 48, BUTTON_COLOR),
    # Under the glass question's white text, which wraps in a 366 x 150 box; dark enough to
    # read on any colour, black included.
    "images/imgs/img_bg_hint_text.png": lambda: panel(420, 200, 28, TEXT_COLOR, 0.85),
})

# ---- End of the LCD test and glass screens. ----


def main(arguments):
    if len(arguments) > 1:
        sys.exit(__doc__)
    assets = (pathlib.Path(arguments[0]) if arguments
              else pathlib.Path(__file__).resolve().parent.parent / "assets")
    for path, make in IMAGES.items():
        write_png(assets / path, *make())


if __name__ == "__main__":
    main(sys.argv[1:])
