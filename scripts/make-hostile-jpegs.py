#!/usr/bin/env python3
"""Makes the hand-made hostile JPEG files in tests/data/jpeg/regressions/ from
the decoder's test files. Each breaks one rule of the format, or takes a path
decoders seldom take; the folder's README says what each one tries.
Needs libjpeg-turbo-progs (cjpeg, djpeg, jpegtran) for the two that need an
encoder."""
import pathlib
import subprocess
import tempfile

root = pathlib.Path(__file__).resolve().parent.parent
data = root / "tests/data/jpeg"
out = data / "regressions"

SOI, EOI = b"\xff\xd8", b"\xff\xd9"
SOF0, SOF2, SOF3, DHT, SOS, DQT, DRI, COM = 0xC0, 0xC2, 0xC3, 0xC4, 0xDA, 0xDB, 0xDD, 0xFE


def parse(jpeg):
    """The file's segments as [marker, payload] pairs; entropy-coded data,
    restart markers included, is one pair with marker None."""
    assert jpeg[:2] == SOI
    segments, i = [], 2
    while i < len(jpeg):
        marker = jpeg[i + 1]
        if marker == EOI[1]:
            break
        length = int.from_bytes(jpeg[i + 2:i + 4], "big")
        segments.append([marker, jpeg[i + 4:i + 2 + length]])
        i += 2 + length
        if marker == SOS:
            j = i
            while not (jpeg[j] == 0xFF and jpeg[j + 1] != 0 and not 0xD0 <= jpeg[j + 1] <= 0xD7):
                j += 1
            segments.append([None, jpeg[i:j]])
            i = j
    return segments


def build(segments, end=EOI):
    body = b"".join(
        payload if marker is None else bytes([0xFF, marker]) + (len(payload) + 2).to_bytes(2, "big") + payload
        for marker, payload in segments)
    return SOI + body + end


def first(segments, marker):
    return next(s for s in segments if s[0] == marker)


def with_frame(segments, height=None, width=None, precision=None, marker=None):
    frame = first(segments, next(m for m in (SOF0, SOF2) if any(s[0] == m for s in segments)))
    payload = bytearray(frame[1])
    if precision is not None:
        payload[0] = precision
    if height is not None:
        payload[1:3] = height.to_bytes(2, "big")
    if width is not None:
        payload[3:5] = width.to_bytes(2, "big")
    frame[1] = bytes(payload)
    if marker is not None:
        frame[0] = marker
    return segments


def frame_with_components(count, sampling=0x11):
    """A baseline frame header of 8 x 8 pixels with COUNT components, all on table 0."""
    components = b"".join(bytes([i + 1, sampling, 0]) for i in range(count))
    return bytes([8]) + (8).to_bytes(2, "big") + (8).to_bytes(2, "big") + bytes([count]) + components


def load(name):
    return parse((data / name).read_bytes())


def write(name, jpeg):
    (out / name).write_bytes(jpeg)


def encoded(tool_args, source):
    return subprocess.run(tool_args + [str(source)], check=True, capture_output=True).stdout


def main():
    tiny = lambda: load("tiny.jpg")
    gray = lambda: load("grayscale.jpg")
    progressive = lambda: load("progressive.jpg")

    write("huge-dimensions.jpg", build(with_frame(tiny(), 65500, 65500)))
    write("one-column-over-the-pixel-limit.jpg", build(with_frame(progressive(), 2048, 2049)))
    write("at-the-pixel-limit.jpg", build(with_frame(progressive(), 2048, 2048)))
    write("zero-width.jpg", build(with_frame(tiny(), width=0)))
    write("twelve-bit.jpg", build(with_frame(tiny(), precision=12)))
    write("lossless.jpg", build(with_frame(tiny(), marker=SOF3)))

    # The first table is the DC table, whose symbols are bit counts of at most 15.
    segments = gray()
    table = first(segments, DHT)[1]
    first(segments, DHT)[1] = table[:1] + bytes([0] * 15 + [255]) + bytes(range(255))
    write("dc-symbols-over-fifteen.jpg", build(segments))

    segments = gray()
    table = first(segments, DHT)[1]
    first(segments, DHT)[1] = table[:1] + bytes([0] * 14 + [150, 150]) + bytes(300)
    write("more-than-256-huffman-codes.jpg", build(segments))

    segments = gray()
    table = first(segments, DHT)[1]
    # Five codes of two bits, where only four exist.
    first(segments, DHT)[1] = table[:1] + bytes([0, 5] + [0] * 14) + bytes(range(5))
    write("impossible-huffman-code.jpg", build(segments))

    write("no-huffman-tables.jpg", build([s for s in gray() if s[0] != DHT]))
    write("cut-inside-quantization-table.jpg", (data / "tiny.jpg").read_bytes()[:60])

    segments = tiny()
    first(segments, DQT)[1] = first(segments, DQT)[1][:40]
    write("short-quantization-table.jpg", build(segments))

    segments = tiny()
    first(segments, DQT)[1] = bytes([0]) + bytes(64)
    write("zero-quantization-table.jpg", build(segments))

    write("no-image.jpg", build([s for s in tiny() if s[0] in (DQT, SOF0, DHT)]))
    segments = tiny()
    frame = first(segments, SOF0)
    segments.remove(frame)
    write("scan-before-frame.jpg", build(segments + [frame]))
    segments = tiny()
    segments.insert(segments.index(first(segments, SOF0)) + 1, list(first(segments, SOF0)))
    write("two-frames.jpg", build(segments))

    segments = tiny()
    first(segments, SOF0)[1] = frame_with_components(11)
    write("eleven-components.jpg", build(segments))
    segments = tiny()
    first(segments, SOF0)[1] = frame_with_components(4)
    write("four-components.jpg", build(segments))
    for name, sampling in (("zero-sampling-factor.jpg", 0x01), ("sampling-factor-five.jpg", 0x51)):
        segments = tiny()
        first(segments, SOF0)[1] = frame_with_components(3, sampling)
        write(name, build(segments))

    segments = tiny()
    scan = bytearray(first(segments, SOS)[1])
    scan[1] = 9  # no component has id 9
    first(segments, SOS)[1] = bytes(scan)
    write("unknown-component-in-scan.jpg", build(segments))

    segments = progressive()
    scan = bytearray(first(segments, SOS)[1])
    scan[-3], scan[-2] = 5, 2  # spectral selection from 5 to 2
    first(segments, SOS)[1] = bytes(scan)
    write("coefficients-backwards.jpg", build(segments))

    segments = progressive()
    dc = segments.index(first(segments, SOS))
    write("refinement-without-first-scan.jpg", build(segments[:dc] + segments[dc + 2:]))

    segments = load("restart-markers.jpg")
    entropy = next(s for s in segments if s[0] is None)
    entropy[1] = entropy[1].replace(b"\xff\xd1", b"\xff\xd5")
    write("restart-markers-out-of-order.jpg", build(segments))

    segments = gray()
    entropy = next(s for s in segments if s[0] is None)
    entropy[1] = entropy[1][:len(entropy[1]) // 2]
    write("end-of-image-inside-scan.jpg", build(segments))

    segments = tiny()
    write("twenty-thousand-comments.jpg", build(segments[:1] + [[COM, b"x"]] * 20000 + segments[1:]))

    with tempfile.TemporaryDirectory() as work:
        ppm = pathlib.Path(work) / "small.ppm"
        ppm.write_bytes(subprocess.run(["djpeg", "-pnm", str(data / "progressive.jpg")],
                                       check=True, capture_output=True).stdout)
        write("sampling-three-by-one.jpg", encoded(["cjpeg", "-sample", "3x1", "-quality", "70"], ppm))
        arithmetic = parse(encoded(["jpegtran", "-arithmetic"], data / "grayscale.jpg"))
        entropy = next(s for s in arithmetic if s[0] is None)
        scrambled = bytearray(entropy[1])
        for i in range(40, len(scrambled) - 1, 7):
            scrambled[i] ^= 0x5A
            if scrambled[i] == 0xFF:
                scrambled[i] = 0xFE
        entropy[1] = bytes(scrambled)
        write("arithmetic-coded-scrambled.jpg", build(arithmetic))


if __name__ == "__main__":
    main()
