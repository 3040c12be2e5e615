"""A baseline JPEG writer in plain Python, so that the artwork scripts need nothing but the
standard library.

It writes a JFIF file with YCbCr colour, 4:2:0 chroma subsampling, the usual luminance and
chrominance quantisation tables scaled by a quality figure, and Huffman tables built for the
picture itself (two passes over the coefficients), so no fixed code table has to be right.
"""

import heapq
import math
import struct

LUMINANCE_QUANTISATION = [
    16, 11, 10, 16, 24, 40, 51, 61,
    12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56,
    14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77,
    24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101,
    72, 92, 95, 98, 112, 100, 103, 99,
]

CHROMINANCE_QUANTISATION = [
    17, 18, 24, 47, 99, 99, 99, 99,
    18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99,
    47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
]


def zigzag_order():
    """Natural (row-major) indices of an 8 x 8 block in the order the file stores them."""
    order = []
    for diagonal in range(15):
        cells = [(row, diagonal - row) for row in range(8) if 0 <= diagonal - row < 8]
        if diagonal % 2 == 0:
            cells.reverse()   # even diagonals run from bottom-left to top-right
        order.extend(row * 8 + column for row, column in cells)
    return order


ZIGZAG = zigzag_order()

COSINES = [[(math.sqrt(0.5) if u == 0 else 1.0) * 0.5 * math.cos((2 * x + 1) * u * math.pi / 16)
            for x in range(8)] for u in range(8)]


def scaled_table(table, quality):
    scale = 5000 / quality if quality < 50 else 200 - 2 * quality
    return [min(255, max(1, int((value * scale + 50) // 100))) for value in table]


def forward_dct(block):
    """Two-dimensional DCT-II of 64 level-shifted samples, row-major."""
    rows = []
    for y in range(8):
        samples = block[y * 8:(y + 1) * 8]
        rows.append([sum(c * s for c, s in zip(COSINES[u], samples)) for u in range(8)])
    out = [0.0] * 64
    for u in range(8):
        column = [rows[y][u] for y in range(8)]
        for v in range(8):
            out[v * 8 + u] = sum(c * s for c, s in zip(COSINES[v], column))
    return out


def magnitude_category(value):
    return 0 if value == 0 else abs(value).bit_length()


def magnitude_bits(value, size):
    return value if value >= 0 else value + (1 << size) - 1


def block_symbols(coefficients, previous_dc):
    """The (symbol, extra value, extra size) triples of one quantised block; the DC symbol first."""
    dc_difference = coefficients[0] - previous_dc
    size = magnitude_category(dc_difference)
    symbols = [(size, magnitude_bits(dc_difference, size), size)]
    run = 0
    for value in coefficients[1:]:
        if value == 0:
            run += 1
            continue
        while run > 15:
            symbols.append((0xF0, 0, 0))   # sixteen zeros
            run -= 16
        size = magnitude_category(value)
        symbols.append(((run << 4) | size, magnitude_bits(value, size), size))
        run = 0
    if run > 0:
        symbols.append((0x00, 0, 0))       # end of block
    return symbols


def huffman_code_lengths(frequencies):
    """Code lengths at most 16 bits long, with one code point left over so no code is all ones."""
    counts = dict(frequencies)
    counts[256] = 1    # the reserved code point; dropped again below
    heap = [(count, index, [symbol]) for index, (symbol, count) in enumerate(sorted(counts.items()))]
    heapq.heapify(heap)
    lengths = {symbol: 0 for symbol in counts}
    tiebreak = len(heap)
    while len(heap) > 1:
        count_a, _, symbols_a = heapq.heappop(heap)
        count_b, _, symbols_b = heapq.heappop(heap)
        for symbol in symbols_a + symbols_b:
            lengths[symbol] += 1
        heapq.heappush(heap, (count_a + count_b, tiebreak, symbols_a + symbols_b))
        tiebreak += 1

    # Lengths over 16 bits are folded back as the standard's procedure does: take two codes of
    # the longest length, give one a code one bit shorter and move its partner down.
    bits = [0] * 33
    for length in lengths.values():
        bits[length] += 1
    for length in range(32, 16, -1):
        while bits[length] > 0:
            shorter = length - 2
            while bits[shorter] == 0:
                shorter -= 1
            bits[length] -= 2
            bits[length - 1] += 1
            bits[shorter + 1] += 2
            bits[shorter] -= 1
    longest = 16
    while bits[longest] == 0:
        longest -= 1
    bits[longest] -= 1    # the reserved code point takes one of the longest codes

    # Hand the lengths back out, shortest codes to the most frequent symbols.
    ordered = sorted(frequencies, key=lambda symbol: (-frequencies[symbol], symbol))
    result, position = {}, 0
    for length in range(1, 17):
        for _ in range(bits[length]):
            result[ordered[position]] = length
            position += 1
    return result


class HuffmanTable:
    def __init__(self, frequencies):
        lengths = huffman_code_lengths(frequencies)
        self.counts = [0] * 16
        self.symbols = sorted(lengths, key=lambda symbol: (lengths[symbol], symbol))
        for symbol in self.symbols:
            self.counts[lengths[symbol] - 1] += 1
        self.codes, code, previous_length = {}, 0, 0
        for symbol in self.symbols:
            length = lengths[symbol]
            code <<= length - previous_length
            self.codes[symbol] = (code, length)
            code += 1
            previous_length = length

    def segment_body(self, table_class, table_id):
        return bytes([(table_class << 4) | table_id] + self.counts + self.symbols)


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.accumulator, self.count = 0, 0

    def write(self, value, size):
        if size == 0:
            return
        self.accumulator = (self.accumulator << size) | (value & ((1 << size) - 1))
        self.count += size
        while self.count >= 8:
            self.count -= 8
            byte = (self.accumulator >> self.count) & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0x00)    # a data byte 0xFF is stuffed so it cannot read as a marker
        self.accumulator &= (1 << self.count) - 1

    def flush(self):
        if self.count > 0:
            self.write((1 << (8 - self.count)) - 1, 8 - self.count)   # pad with ones


def colour_planes(width, height, pixels):
    """Y, Cb and Cr planes (JFIF full range) of a width x height RGB byte string."""
    y_plane, cb_plane, cr_plane = [], [], []
    for i in range(0, width * height * 3, 3):
        r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
        y_plane.append(0.299 * r + 0.587 * g + 0.114 * b)
        cb_plane.append(128.0 - 0.168736 * r - 0.331264 * g + 0.5 * b)
        cr_plane.append(128.0 + 0.5 * r - 0.418688 * g - 0.081312 * b)
    return y_plane, cb_plane, cr_plane


def sample_block(plane, plane_width, plane_height, left, top):
    block = []
    for y in range(top, top + 8):
        row = min(y, plane_height - 1) * plane_width
        for x in range(left, left + 8):
            block.append(plane[row + min(x, plane_width - 1)] - 128.0)
    return block


def halve(plane, width, height):
    half_width, half_height = (width + 1) // 2, (height + 1) // 2
    out = []
    for y in range(half_height):
        top, bottom = min(2 * y, height - 1) * width, min(2 * y + 1, height - 1) * width
        for x in range(half_width):
            left, right = min(2 * x, width - 1), min(2 * x + 1, width - 1)
            out.append(0.25 * (plane[top + left] + plane[top + right] + plane[bottom + left] + plane[bottom + right]))
    return out, half_width, half_height


def quantise(block, table):
    coefficients = forward_dct(block)
    return [int(round(coefficients[ZIGZAG[k]] / table[ZIGZAG[k]])) for k in range(64)]


def write_jpeg(path, width, height, pixels, quality=85):
    """pixels: bytes of width * height * 3 RGB values, row by row."""
    luma_table = scaled_table(LUMINANCE_QUANTISATION, quality)
    chroma_table = scaled_table(CHROMINANCE_QUANTISATION, quality)
    y_plane, cb_plane, cr_plane = colour_planes(width, height, pixels)
    cb_plane, chroma_width, chroma_height = halve(cb_plane, width, height)
    cr_plane, _, _ = halve(cr_plane, width, height)

    # First pass: quantise every block in scan order (four luma blocks, then Cb and Cr, per
    # 16 x 16 unit) and collect the symbols with their statistics.
    units = []
    previous = [0, 0, 0]
    for top in range(0, height, 16):
        for left in range(0, width, 16):
            unit = []
            for dy, dx in ((0, 0), (0, 8), (8, 0), (8, 8)):
                coefficients = quantise(sample_block(y_plane, width, height, left + dx, top + dy), luma_table)
                unit.append((0, block_symbols(coefficients, previous[0])))
                previous[0] = coefficients[0]
            for component, plane in ((1, cb_plane), (2, cr_plane)):
                coefficients = quantise(sample_block(plane, chroma_width, chroma_height, left // 2, top // 2),
                                        chroma_table)
                unit.append((component, block_symbols(coefficients, previous[component])))
                previous[component] = coefficients[0]
            units.append(unit)

    frequencies = [[{}, {}], [{}, {}]]   # [luma, chroma][dc, ac]
    for unit in units:
        for component, symbols in unit:
            kind = 0 if component == 0 else 1
            for position, (symbol, _, _) in enumerate(symbols):
                table = frequencies[kind][0 if position == 0 else 1]
                table[symbol] = table.get(symbol, 0) + 1
    tables = [[HuffmanTable(frequencies[kind][0]), HuffmanTable(frequencies[kind][1])] for kind in (0, 1)]

    # Second pass: the entropy-coded scan.
    bits = BitWriter()
    for unit in units:
        for component, symbols in unit:
            dc_table, ac_table = tables[0 if component == 0 else 1]
            for position, (symbol, extra, size) in enumerate(symbols):
                code, length = (dc_table if position == 0 else ac_table).codes[symbol]
                bits.write(code, length)
                bits.write(extra, size)
    bits.flush()

    def segment(marker, body):
        return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body

    data = bytearray(b"\xFF\xD8")
    data += segment(0xE0, b"JFIF\x00" + struct.pack(">BBBHHBB", 1, 1, 0, 1, 1, 0, 0))
    data += segment(0xDB, bytes([0]) + bytes(luma_table[ZIGZAG[k]] for k in range(64)))
    data += segment(0xDB, bytes([1]) + bytes(chroma_table[ZIGZAG[k]] for k in range(64)))
    data += segment(0xC0, struct.pack(">BHHB", 8, height, width, 3)
                    + bytes([1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1]))
    for kind in (0, 1):
        data += segment(0xC4, tables[kind][0].segment_body(0, kind))
        data += segment(0xC4, tables[kind][1].segment_body(1, kind))
    data += segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    data += bits.out
    data += b"\xFF\xD9"
    with open(path, "wb") as f:
        f.write(data)
