#!/usr/bin/python3
"""Draws a binary STL model as a shaded picture (PNG), for the docs.

A plain painter's picture: the model seen from a direction a little above
and to the side, every triangle flat-shaded by its normal against one light,
drawn far to near with cairo. Needs Debian's python3-cairo.

usage: render_model.py MODEL.stl PICTURE.png [SIZE]
"""
import math
import struct
import sys

import cairo


def read_stl(path):
    with open(path, 'rb') as f:
        data = f.read()
    (count,) = struct.unpack_from('<I', data, 80)
    if len(data) != 84 + 50 * count:
        sys.exit('render_model: %s is no binary STL' % path)
    triangles = []
    for i in range(count):
        v = struct.unpack_from('<12f', data, 84 + 50 * i)
        triangles.append((v[3:6], v[6:9], v[9:12]))
    return triangles


def main():
    model, picture = sys.argv[1], sys.argv[2]
    size = int(sys.argv[3]) if len(sys.argv) > 3 else 800
    triangles = read_stl(model)
    lo = [min(p[k] for t in triangles for p in t) for k in range(3)]
    hi = [max(p[k] for t in triangles for p in t) for k in range(3)]
    centre = [(lo[k] + hi[k]) / 2 for k in range(3)]
    radius = math.sqrt(sum((hi[k] - lo[k]) ** 2 for k in range(3))) / 2
    # Turned about the vertical and then tipped towards the viewer.
    a, b = math.radians(30), math.radians(-20)
    ca, sa, cb, sb = math.cos(a), math.sin(a), math.cos(b), math.sin(b)

    def view(p):
        x, y, z = (p[k] - centre[k] for k in range(3))
        x, z = ca * x + sa * z, -sa * x + ca * z
        y, z = cb * y - sb * z, sb * y + cb * z
        return x, y, z

    light = (-0.4, -0.5, -0.77)
    faces = []
    for t in triangles:
        p = [view(q) for q in t]
        u = [p[1][k] - p[0][k] for k in range(3)]
        w = [p[2][k] - p[0][k] for k in range(3)]
        n = (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])
        length = math.sqrt(sum(c * c for c in n)) or 1.0
        if n[2] / length > 0.05:
            continue  # facing away: +z runs away from the viewer
        shade = max(0.0, sum(n[k] / length * light[k] for k in range(3)))
        faces.append((sum(q[2] for q in p) / 3, p, 0.18 + 0.82 * shade))
    faces.sort(key=lambda f: -f[0])
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, size, size)
    cr = cairo.Context(surface)
    cr.set_source_rgb(0.08, 0.08, 0.1)
    cr.paint()
    scale = 0.95 * size / (2 * radius)
    cr.translate(size / 2, size / 2)
    cr.scale(scale, scale)
    for _, p, shade in faces:
        cr.move_to(p[0][0], p[0][1])
        cr.line_to(p[1][0], p[1][1])
        cr.line_to(p[2][0], p[2][1])
        cr.close_path()
        cr.set_source_rgb(shade, shade, 0.92 * shade + 0.06)
        cr.fill_preserve()
        cr.set_line_width(0.6 / scale)
        cr.stroke()
    surface.write_to_png(picture)


main()
