#!/usr/bin/python3
"""Checks an SVG that vexlor-snap wrote against the PNG of the same frame.

The SVG is read with a real XML parser; its strokes must come far to near
(the pens' widths never grow back: nearer segments are wider or as wide),
every stroke must have round caps, and the view must be in its metadata.
Then it is drawn back at the picture's size without anti-aliasing (cairo)
and compared with the PNG pixel by pixel.

usage: svg_raster_check.py PICTURE.svg PICTURE.png MIN_AGREEMENT
       svg_raster_check.py --png OTHER.png PICTURE.png MIN_AGREEMENT
prints: agreement ALL DRAWN   (shares of all pixels, and of pixels either draws)
The second form compares two PNG files (a PDF rendered by pdftoppm).
"""
import re
import sys
import xml.etree.ElementTree as ET

import cairo

SVG = '{http://www.w3.org/2000/svg}'
VIEW = '{urn:x-vexlor:view}view'


def fail(why):
    print('FAIL: ' + why)
    sys.exit(1)


def compare(surface, png_path, minimum):
    width, height = surface.get_width(), surface.get_height()
    png = cairo.ImageSurface.create_from_png(png_path)
    if (png.get_width(), png.get_height()) != (width, height):
        fail('the PNG is %dx%d, the picture %dx%d' % (png.get_width(), png.get_height(), width, height))
    a, b = surface.get_data(), png.get_data()
    sa, sb = surface.get_stride(), png.get_stride()
    same = drawn = same_drawn = 0
    for y in range(height):
        ra = bytes(a[y * sa:y * sa + 4 * width])
        rb = bytes(b[y * sb:y * sb + 4 * width])
        if ra == rb:
            # A row alike in both: every pixel agrees; count the lit ones.
            lit_row = sum(1 for x in range(0, 4 * width, 4) if ra[x:x + 3] != b'\0\0\0')
            same += width
            drawn += lit_row
            same_drawn += lit_row
            continue
        for x in range(0, 4 * width, 4):
            pa = ra[x:x + 3]
            pb = rb[x:x + 3]
            lit = pa != b'\0\0\0' or pb != b'\0\0\0'
            drawn += lit
            if pa == pb:
                same += 1
                same_drawn += lit
    total = width * height
    print('agreement %.5f %.5f' % (same / total, same_drawn / max(1, drawn)))
    if same / total < minimum:
        fail('only %.3f %% of the pixels agree' % (100.0 * same / total))


def main():
    if sys.argv[1] == '--png':
        compare(cairo.ImageSurface.create_from_png(sys.argv[2]), sys.argv[3], float(sys.argv[4]))
        return
    svg_path, png_path, minimum = sys.argv[1], sys.argv[2], float(sys.argv[3])
    root = ET.parse(svg_path).getroot()
    if root.tag != SVG + 'svg':
        fail('the root is not an svg element')
    width, height = int(root.get('width')), int(root.get('height'))
    views = root.findall('./%smetadata/%s' % (SVG, VIEW))
    if len(views) != 1 or not re.fullmatch(r'v1\.[A-Za-z0-9._-]+', views[0].text or ''):
        fail('no view in the metadata')
    group = root.find(SVG + 'g')
    if group is None or group.get('stroke-linecap') != 'round':
        fail('the strokes have no round caps')
    paths = group.findall(SVG + 'path')
    if not paths:
        fail('no strokes')
    strokes = []
    last_width = 0
    for path in paths:
        w = float(path.get('stroke-width'))
        # Far pens are thin: along the list the width never shrinks.
        if w < last_width:
            fail('a stroke of width %g comes after one of %g: not far to near' % (w, last_width))
        last_width = w
        colour = path.get('stroke')
        numbers = [float(x) for x in re.findall(r'-?\d+(?:\.\d+)?', path.get('d'))]
        if path.get('stroke-linecap') not in (None, 'round') or len(numbers) % 4:
            fail('a path is not round-capped segments')
        strokes.append((w, colour, numbers))

    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
    cr = cairo.Context(surface)
    cr.set_antialias(cairo.ANTIALIAS_NONE)
    cr.set_source_rgb(0, 0, 0)
    cr.paint()
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    for w, colour, numbers in strokes:
        cr.set_line_width(w)
        cr.set_source_rgb(*(int(colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5)))
        for i in range(0, len(numbers), 4):
            cr.move_to(numbers[i], numbers[i + 1])
            cr.line_to(numbers[i + 2], numbers[i + 3])
        cr.stroke()
    surface.flush()
    compare(surface, png_path, minimum)


main()
