#!/usr/bin/env python3
"""Writes src/flow/pages/SplashPictureData.cpp, the splash page's picture as
data for QPainter, from src/flow/pages/splash.svg (also the program's icon).

It reads the part of SVG that picture uses: path (M L H V Q Z, absolute and
relative), line, circle and ellipse, a rotate(angle cx cy) transform, groups
passing on their style, linear and radial gradients over the shape's bounding
box, and text drawn after every shape.
    scripts/splash-picture.py [OUTPUT]   (default: src/flow/pages/SplashPictureData.cpp)
"""
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = '{http://www.w3.org/2000/svg}'


def number(text):
    text = text.strip()
    return float(text[:-1]) / 100 if text.endswith('%') else float(text)


def num(x):
    return ('%.4f' % x).rstrip('0').rstrip('.')


def rgba(color, alpha=1.0):
    color = color.strip()
    m = re.fullmatch(r'#([0-9a-fA-F]{6})', color)
    if not m:
        sys.exit('unsupported colour %r' % color)
    return '0x%02X%s' % (round(alpha * 255), m.group(1).upper())


def style(element, inherited):
    s = dict(inherited)
    for key in ('fill', 'stroke', 'stroke-width', 'fill-opacity', 'font-family', 'font-style', 'font-weight',
                'font-size'):
        if key in element.attrib:
            s[key] = element.attrib[key]
    s['opacity'] = inherited.get('opacity', 1.0) * float(element.attrib.get('opacity', '1'))
    return s


def path_steps(d):
    tokens = re.findall(r'[MmLlHhVvQqZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?', d)
    steps, i, x, y, start, command = [], 0, 0.0, 0.0, (0.0, 0.0), None
    while i < len(tokens):
        if tokens[i].isalpha():
            command = tokens[i]
            i += 1
        elif command in ('M', 'm'):
            command = 'L' if command == 'M' else 'l'  # numbers after a move draw lines
        c, rel = command.upper(), command.islower()
        args = []
        count = {'M': 2, 'L': 2, 'H': 1, 'V': 1, 'Q': 4, 'Z': 0}[c]
        for _ in range(count):
            args.append(float(tokens[i]))
            i += 1
        if c == 'Z':
            steps.append('{ Step::Close }')
            x, y = start
            continue
        if c == 'H':
            x = args[0] + (x if rel else 0)
        elif c == 'V':
            y = args[0] + (y if rel else 0)
        elif c == 'Q':
            cx, cy = args[0] + (x if rel else 0), args[1] + (y if rel else 0)
            x, y = args[2] + (x if rel else 0), args[3] + (y if rel else 0)
            steps.append('{ Step::Quad, { %s, %s }, { %s, %s } }' % (num(cx), num(cy), num(x), num(y)))
            continue
        else:
            x, y = args[0] + (x if rel else 0), args[1] + (y if rel else 0)
        if c == 'M':
            start = (x, y)
            steps.append('{ Step::Move, { %s, %s } }' % (num(x), num(y)))
        else:
            steps.append('{ Step::Line, { %s, %s } }' % (num(x), num(y)))
    return steps


class Writer:
    def __init__(self, root):
        self.gradients = {}
        self.data = []
        self.shapes = []
        self.texts = []
        self.paths = 0
        for g in root.iter():
            if g.tag in (SVG + 'linearGradient', SVG + 'radialGradient'):
                self.gradient(g)
        self.walk(root, {'fill': '#000000', 'stroke': 'none', 'stroke-width': '1', 'fill-opacity': '1'})

    def gradient(self, g):
        name = g.attrib['id']
        ident = name[0].upper() + name[1:]
        if g.attrib.get('gradientUnits', 'objectBoundingBox') != 'objectBoundingBox':
            sys.exit('gradient %s is not over the bounding box' % name)
        stops = ', '.join('{ %s, %s }' % (num(number(s.attrib['offset'])), rgba(s.attrib['stop-color'],
                          float(s.attrib.get('stop-opacity', '1')))) for s in g.findall(SVG + 'stop'))
        self.data.append('constexpr Stop %sStops[] = { %s };' % (ident, stops))
        a = g.attrib
        if g.tag == SVG + 'radialGradient':
            cx, cy = number(a.get('cx', '50%')), number(a.get('cy', '50%'))
            fx, fy = number(a.get('fx', a.get('cx', '50%'))), number(a.get('fy', a.get('cy', '50%')))
            body = ('.radial = true, .start = { %s, %s }, .end = { %s, %s }, .radius = %s'
                    % (num(cx), num(cy), num(fx), num(fy), num(number(a.get('r', '50%')))))
        else:
            body = ('.start = { %s, %s }, .end = { %s, %s }'
                    % tuple(num(number(a.get(k, d))) for k, d in
                            (('x1', '0%'), ('y1', '0%'), ('x2', '100%'), ('y2', '0%'))))
        self.data.append('constexpr Gradient %s { %s, .stops = %sStops };' % (ident, body, ident))
        self.gradients[name] = ident

    def walk(self, element, inherited):
        for child in element:
            tag = child.tag[len(SVG):]
            s = style(child, inherited)
            if tag == 'g':
                self.walk(child, s)
            elif tag in ('path', 'line', 'circle', 'ellipse'):
                if self.texts:
                    sys.exit('a shape after text')
                self.shape(tag, child, s)
            elif tag == 'text':
                self.text(child, s)
            elif tag != 'defs':
                sys.exit('unsupported element %s' % tag)

    def shape(self, tag, e, s):
        fields = []
        a = e.attrib
        if tag in ('path', 'line'):
            self.paths += 1
            name = 'Path%d' % self.paths
        if tag == 'path':
            self.data.append('constexpr PathStep %s[] = {\n    %s,\n};' % (name, ',\n    '.join(path_steps(a['d']))))
            fields.append('.path = %s' % name)
        elif tag == 'line':
            self.data.append('constexpr PathStep %s[] = { { Step::Move, { %s, %s } }, { Step::Line, { %s, %s } } };'
                             % (name, num(float(a['x1'])), num(float(a['y1'])), num(float(a['x2'])), num(float(a['y2']))))
            fields.append('.path = %s' % name)
            s['fill'] = 'none'
        else:
            cx, cy = float(a['cx']), float(a['cy'])
            rx, ry = (float(a['r']),) * 2 if tag == 'circle' else (float(a['rx']), float(a['ry']))
            fields.append('.ellipse = { %s, %s, %s, %s }' % (num(cx - rx), num(cy - ry), num(2 * rx), num(2 * ry)))
        if 'transform' in a:
            m = re.fullmatch(r'\s*rotate\(\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\)\s*', a['transform'])
            if not m:
                sys.exit('unsupported transform %r' % a['transform'])
            fields.append('.rotation = %s, .pivot = { %s, %s }' % tuple(num(float(v)) for v in m.groups()))
        fill = s['fill']
        if fill.startswith('url(#'):
            fields.append('.gradient = &%s' % self.gradients[fill[5:-1]])
        elif fill != 'none':
            fields.append('.fill = %s' % rgba(fill, float(s['fill-opacity'])))
        if s['stroke'] != 'none':
            fields.append('.stroke = %s, .strokeWidth = %s' % (rgba(s['stroke']), num(float(s['stroke-width']))))
        if s['opacity'] != 1:
            fields.append('.opacity = %s' % num(s['opacity']))
        self.shapes.append('{ %s }' % ', '.join(fields))

    def text(self, e, s):
        families = [f.strip().strip('\'"') for f in s.get('font-family', 'serif').split(',')]
        generic = {'serif': 'QFont::Serif', 'sans-serif': 'QFont::SansSerif', 'monospace': 'QFont::Monospace'}
        hint = next((generic[f] for f in families if f in generic), 'QFont::AnyStyle')
        named = [f for f in families if f not in generic]
        self.texts.append('{ .at = { %s, %s }, .text = u"%s", .family = u"%s", .hint = %s, .pixelSize = %s, '
                          '.bold = %s, .italic = %s, .color = %s }'
                          % (num(float(e.attrib['x'])), num(float(e.attrib['y'])), e.text.strip(), named[0], hint,
                             num(float(s.get('font-size', '16'))),
                             'true' if s.get('font-weight') == 'bold' else 'false',
                             'true' if s.get('font-style') == 'italic' else 'false', rgba(s['fill'])))


def main():
    root_dir = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    pages = os.path.join(root_dir, 'src', 'flow', 'pages')
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(pages, 'SplashPictureData.cpp')
    root = ET.parse(os.path.join(pages, 'splash.svg')).getroot()
    view = [float(v) for v in root.attrib['viewBox'].split()]
    if view[:2] != [0, 0]:
        sys.exit('the view box does not start at 0 0')
    w = Writer(root)
    text = ('// Written by scripts/splash-picture.py from splash.svg; change the picture there, not here.\n'
            '#include "SplashPictureData.h"\n'
            '\n'
            'namespace SplashPictureData\n'
            '{\n'
            '\n'
            'namespace\n'
            '{\n'
            '\n'
            + '\n'.join(w.data) + '\n'
            '\n'
            'constexpr Shape ShapeList[] = {\n    ' + ',\n    '.join(w.shapes) + ',\n};\n'
            '\n'
            'constexpr Text TextList[] = {\n    ' + ',\n    '.join(w.texts) + ',\n};\n'
            '\n'
            '} // namespace\n'
            '\n'
            'const QSizeF ViewBox(%s, %s);\n'
            'const std::span<const Shape> Shapes(ShapeList);\n'
            'const std::span<const Text> Texts(TextList);\n'
            '\n'
            '} // namespace SplashPictureData\n' % (num(view[2]), num(view[3])))
    if shutil.which('clang-format'):  # laid out as the rest of the sources
        text = subprocess.run(['clang-format', '--assume-filename=' + os.path.join(pages, 'SplashPictureData.cpp')],
                              input=text, capture_output=True, text=True, check=True).stdout
    with open(out, 'w', encoding='utf-8') as f:
        f.write(text)


if __name__ == '__main__':
    main()
