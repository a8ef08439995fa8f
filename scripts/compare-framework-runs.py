#!/usr/bin/env python3
"""Compares two runs of the gallery (one on our layer, one under Wine).

Each run folder holds out.txt (what the program printed: "ready", the tree
dump, then the notifications) and shot.png (the whole screen). Prints every
difference and exits with 1 when there is one:
  - the control tree: class, name, rectangle, visible, enabled, per control;
  - the notifications, in order;
  - pixels inside controls that draw no text, hold none and are not
    animations, with a small tolerance per channel (the two platforms round
    colours a little differently where they blend).
The screenshots of both runs are also written side by side (side-by-side.png).
    compare-framework-runs.py LAYER_DIR WINE_DIR
"""
import difflib
import struct
import sys
import zlib


def read_png(path):
    """Returns (width, height, rows of (r, g, b) tuples) of an 8-bit PNG."""
    with open(path, 'rb') as f:
        data = f.read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    pos, idat, width = 8, b'', 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and colour in (2, 6), 'only 8-bit RGB and RGBA'
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def write_png(path, width, height, rows):
    raw = b''.join(b'\x00' + bytes(row) for row in rows)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def read_run(folder):
    ready, tree, notes = None, [], []
    for line in open(folder + '/out.txt', encoding='utf-8', errors='replace'):
        line = line.rstrip('\r\n')
        if line.startswith('ready '):
            ready = [int(v) for v in line.split()[1:]]
        elif line.startswith('control '):
            tree.append(line.split(' '))
        elif line.startswith('probe '):
            # The colours each program drew where the check looked for its
            # first paint; the pixels are compared from the screenshots.
            continue
        elif line and line != 'tree end':
            notes.append(line)
    return ready, tree, notes


def main():
    layer_dir, wine_dir = sys.argv[1], sys.argv[2]
    differences = 0
    ready_l, tree_l, notes_l = read_run(layer_dir)
    ready_w, tree_w, notes_w = read_run(wine_dir)
    if ready_l != ready_w:
        print(f'window: layer {ready_l}, Wine {ready_w}')
        differences += 1

    # The tree, control by control; the text flag is for the pixels only.
    for i in range(max(len(tree_l), len(tree_w))):
        a = tree_l[i][:10] if i < len(tree_l) else None
        b = tree_w[i][:10] if i < len(tree_w) else None
        if a != b:
            print(f'tree: layer {" ".join(a) if a else "(none)"} | Wine {" ".join(b) if b else "(none)"}')
            differences += 1
    if notes_l != notes_w:
        # The places told after each change make the lists long: only the
        # lines that differ are shown, with a little of what is around them.
        print('notifications (- layer, + Wine):')
        for line in difflib.unified_diff(notes_l, notes_w, 'layer', 'Wine', n=2, lineterm=''):
            print('  ' + line)
        differences += 1

    # Pixels of the leaves that draw no text, where both trees agree.
    width, height, ch_l, shot_l = read_png(layer_dir + '/shot.png')
    _, _, ch_w, shot_w = read_png(wine_dir + '/shot.png')
    x0, y0 = ready_l[0], ready_l[1]
    compared = differing = 0
    for i, entry in enumerate(tree_l):
        if i >= len(tree_w) or tree_w[i][:10] != entry[:10]:
            continue
        left, top, right, bottom = (int(v) for v in entry[4:8])
        visible, text = entry[8] == '1', entry[10] == '1'
        has_children = i + 1 < len(tree_l) and int(tree_l[i + 1][1]) > int(entry[1])
        # An animation shows whichever frame was up when the screen was
        # photographed, which follows when each side's first paint arrived.
        if not visible or text or has_children or entry[2] == 'GifAnimUI':
            continue
        bad = 0
        for y in range(max(top, 0), bottom):
            for x in range(max(left, 0), right):
                sx, sy = x0 + x, y0 + y
                if sx >= width or sy >= height:
                    continue
                p = shot_l[sy][sx * ch_l:sx * ch_l + 3]
                q = shot_w[sy][sx * ch_w:sx * ch_w + 3]
                compared += 1
                if any(abs(p[k] - q[k]) > 8 for k in range(3)):
                    bad += 1
        if bad:
            differing += bad
            print(f'pixels: {entry[2]} {entry[3]} ({left},{top},{right},{bottom}): {bad} differ')
            differences += 1
    print(f'pixels compared: {compared}, differing: {differing}')

    # Side by side: the layer's window on the left, Wine's on the right.
    w, h = ready_l[2], ready_l[3]
    rows = []
    for y in range(h):
        row = bytearray()
        for shot, ch in ((shot_l, ch_l), (shot_w, ch_w)):
            line = shot[min(y0 + y, height - 1)]
            for x in range(w):
                sx = min(x0 + x, width - 1)
                row += line[sx * ch:sx * ch + 3]
            row += b'\x80\x80\x80' * 8
        rows.append(row)
    write_png(wine_dir + '/../side-by-side.png', 2 * (w + 8), h, rows)
    print(f'{differences} difference(s)')
    return 1 if differences else 0


if __name__ == '__main__':
    sys.exit(main())
