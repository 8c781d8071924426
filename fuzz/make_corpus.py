#!/usr/bin/env python3
"""Writes the seed inputs of the viewer fuzz target into fuzz/corpus/.

Each seed is a screen size and a short script of one kind of input, in the
byte format viewer_fuzz.cpp reads, so that fuzzing starts from every
control, the degenerate camera values and the ways the window can end.
"""

import os
import struct

MOUSE, KEY, TICK, FRAMES, ESCAPE, CLOSE, SEND, VIEW = range(8)
MK_LBUTTON, MK_RBUTTON, MK_SHIFT = 1, 2, 4
VK_ESCAPE, VK_SPACE, VK_UP, VK_DOWN, VK_INSERT = 27, 32, 38, 40, 45
SEND_TICK, SEND_MOUSE, SEND_KEY, SEND_CLOSE = range(4)


def screen(width, height):
    return bytes([width, height])


def mouse(flags, x, y):
    return struct.pack("<BIii", MOUSE, flags & 0xFFFFFFFF, x, y)


def key(code, repeat=1, flags=0):
    return struct.pack("<BIHH", KEY, code, repeat, flags)


def tick(timer_id):
    return struct.pack("<BQ", TICK, timer_id)


def frames(count):
    return struct.pack("<BB", FRAMES, count - 1)


def send(kind, wparam, lparam):
    return struct.pack("<BBQQ", SEND, kind, wparam, lparam & 0xFFFFFFFFFFFFFFFF)


def own_view(index=0, value=0):
    """The window's own view string, with its byte at index set to value."""
    return struct.pack("<BBBB", VIEW, 1, index, value)


def view_text(text):
    return struct.pack("<BBH", VIEW, 0, len(text)) + text


def figure_text(text):
    return struct.pack("<BBH", VIEW, 2, len(text)) + text


def point_lparam(x, y):
    return (y & 0xFFFFFFFF) << 32 | (x & 0xFFFFFFFF)


SEEDS = {
    "plain_move_turns": screen(64, 48) + mouse(0, 50, 10) + frames(8),
    "left_button_corners": screen(32, 24) + mouse(MK_LBUTTON, 0, 0) + frames(2)
    + mouse(MK_LBUTTON, 31, 23) + frames(2),
    "right_button_aperture": screen(40, 30) + mouse(MK_RBUTTON, 5, 0) + frames(2)
    + mouse(MK_RBUTTON, 5, 29) + frames(2),
    "shift_eye_w": screen(16, 16) + mouse(MK_SHIFT, 8, -70000) + frames(3)
    + mouse(MK_SHIFT, 8, 15) + frames(3),
    "far_outside_pointer": screen(20, 20) + mouse(0, 2**31 - 1, -(2**31)) + frames(4)
    + mouse(MK_LBUTTON, -(2**31), 2**31 - 1) + frames(4),
    "every_figure_key": screen(48, 36) + b"".join(key(ord(c)) + frames(1) for c in "1234567890ER"),
    "up_down_space_insert": screen(30, 20) + key(VK_UP) + key(VK_UP) + key(VK_DOWN) + frames(4)
    + key(VK_INSERT) + mouse(0, 3, 3) + frames(4) + key(VK_SPACE) + frames(2),
    "high_key_codes": screen(10, 10) + key(0xFFFF) + key(0x10000 + VK_ESCAPE)
    + key(0xFFFFFFFF, 0xFFFF, 0xFFFF) + frames(2),
    "ticks_any_id": screen(12, 9) + tick(0) + tick(77) + tick(2**64 - 1),
    "escape_then_more": screen(24, 24) + frames(2) + key(VK_ESCAPE) + frames(5)
    + mouse(0, 1, 1) + tick(1),
    "close_then_send": screen(8, 8) + frames(1) + bytes([CLOSE])
    + send(SEND_TICK, 0, 0) + send(SEND_KEY, VK_SPACE, 1) + frames(2),
    "sent_messages": screen(33, 17) + send(SEND_MOUSE, 0, point_lparam(-5, 40))
    + send(SEND_KEY, VK_DOWN, 0) + send(SEND_TICK, 9, 0) + send(SEND_CLOSE, 0, 0),
    "one_pixel_screen": screen(1, 1) + mouse(0, 0, 0) + frames(3) + bytes([ESCAPE]),
    "zero_size_screen": screen(0, 5) + frames(2) + mouse(0, 1, 1) + bytes([ESCAPE]),
    "views_put_back": screen(36, 28) + mouse(0, 30, 4) + frames(2) + key(ord("P")) + own_view()
    + frames(2) + own_view(150, ord("Q")) + own_view(4, ord("x")) + frames(1),
    "view_texts": screen(20, 20) + view_text(b"v1.") + view_text(b"v1.5-cell.AAAA")
    + view_text(b"v2.x.y") + frames(1),
    "figure_texts": screen(20, 20) + figure_text(b"x s s12o") + figure_text(b"x3o x101o")
    + figure_text(b"snub 24-cell") + figure_text(b"o5o3x3x") + figure_text(b"x3o\x1b]0;t\x07x3o") + frames(1),
}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
