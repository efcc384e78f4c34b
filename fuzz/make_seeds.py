#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Reception seeds are blocks as kvalvy-feed dumps its built-in scenarios (the path to kvalvy-feed is
the first argument), sent whole, in pieces, merged, spoiled and around a closed connection, in the
reception target's input format: the bytes that arrive, and control bytes between arrivals
(0x00 next block, 0x01 next piece, 0x02 long pause, 0x03 display window closed or opened,
0x04 the server closes). Files found by fuzzing are added beside these by hand and kept."""
import os
import subprocess
import sys

NEXT_BLOCK, NEXT_PIECE, LONG_PAUSE, DISPLAY, CLOSES = b"\x00", b"\x01", b"\x02", b"\x03", b"\x04"
HERE = os.path.dirname(os.path.abspath(__file__))


def blocks(feed, scenario):
    dump = subprocess.run([feed, "--scenario", scenario, "--dump"], check=True, capture_output=True).stdout
    found, lines = [], []
    for line in dump.decode("utf-8").splitlines():
        if line.strip() == "---":
            found.append("".join(l + "\r\n" for l in lines).encode("utf-8"))
            lines = []
        elif line.startswith("#") or line.startswith("pause") or not line.strip():
            continue
        else:
            lines.append(line)
    return found


def pieces(block, count):
    size = max(1, (len(block) + count - 1) // count)
    return NEXT_PIECE.join(block[i:i + size] for i in range(0, len(block), size))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def reception(feed):
    sport, nat, mix = blocks(feed, "sport"), blocks(feed, "nat"), blocks(feed, "mix")
    pages, decimal = blocks(feed, "pages"), blocks(feed, "sport-decimal")
    write("reception", "sport-updates-in-place", NEXT_BLOCK.join(sport[:3]) + NEXT_BLOCK)
    write("reception", "nat-in-three-pieces", pieces(nat[1], 3) + NEXT_BLOCK)
    write("reception", "mix-in-small-pieces", pieces(mix[2], 40) + NEXT_BLOCK)
    write("reception", "decimal-then-pages-turning", decimal[3] + NEXT_BLOCK + pages[0] + LONG_PAUSE + LONG_PAUSE)
    write("reception", "two-blocks-in-one-arrival", sport[0] + nat[0] + NEXT_BLOCK)
    write("reception", "competition-changes", sport[1] + NEXT_BLOCK + nat[1] + NEXT_BLOCK + mix[1] + NEXT_BLOCK)
    header, _, lanes = sport[2].partition(b"\r\n")
    write("reception", "malformed-headers",
          "Tävling|Sport|Dag\r\n".encode() + lanes + NEXT_BLOCK +
          b"|".join(header.split(b"|")[:3] + [b"A"] + header.split(b"|")[4:]) + b"\r\n" + lanes + NEXT_BLOCK +
          b"T|Sport|Dag|70000|1|0\r\n" + lanes + NEXT_BLOCK + sport[3] + NEXT_BLOCK)
    long_lane = "1|Lång Rad|K|D|Sport|60".encode() + b"|99" * 14 + b"\r\n"
    write("reception", "lane-line-of-twenty-fields", header + b"\r\n" + long_lane + NEXT_BLOCK)
    write("reception", "windows-1252", sport[4].decode("utf-8").encode("cp1252") + NEXT_BLOCK)
    write("reception", "display-closed-and-opened",
          DISPLAY + sport[0] + NEXT_BLOCK + DISPLAY + sport[1] + NEXT_BLOCK)
    write("reception", "server-closes-and-reconnection", mix[3] + NEXT_BLOCK + CLOSES + mix[4] + NEXT_BLOCK)
    write("reception", "block-without-final-line-end", nat[2].rstrip(b"\r\n") + NEXT_BLOCK)


def ini_store():
    settings = (b"[Teckensnitt]\r\nStorlek=12\r\n\r\n[Tider]\r\nSkjutlagslista=30\r\n\r\n"
                b"[Server]\r\nRemoteDatornamn=kvalnet\r\n")

    def op(number, *texts):
        return bytes([number + 9]) + b"\x01".join(texts) + b"\x00"  # 9 to 17: never the record end

    write("ini_store", "settings-read-and-written",
          settings + b"\x00" + op(2, b"Tider", b"Skjutlagslista", b"30") + op(3, b"Server", b"RemoteDatornamn", b" x ") +
          op(3, b"Teckensnitt", b"Storlek", b"10") + op(7) + op(8, b"Tider") + op(1))
    write("ini_store", "deletes",
          settings + b"\x00" + op(4, b"Tider", b"Skjutlagslista") + op(5, b"Server", b"RemoteDatornamn") +
          op(6, b"Teckensnitt", b"Storlek") + op(7) + op(8, b"Teckensnitt"))
    write("ini_store", "no-file-and-other-paths",
          b"\x00" + op(0, b"?Kvalvy.ini") + op(3, b"Tider", b"A", b"1") + op(2, b"Tider", b"A", b"d") +
          op(0, b".") + op(8, b"Tider") + op(0, b"annan.ini") + op(6, b"Ny") + op(7) + op(1))
    write("ini_store", "hand-edited-windows-1252",
          "[server]\r\n ORT = Västerås \r\n;kommentar=1\r\n[Tider\r\nSkjutlagslista\r\n".encode("cp1252") + b"\x00" +
          op(2, b"Server", b"ort", b"") + op(8, b"server") + op(7) + op(3, b"SERVER", b"Ort", "Örebro".encode()))
    write("ini_store", "header-alone-and-long-value",
          b"[\r\n[]\r\nk=" + b"v" * 300 + b"\r\n\x00" + op(7) + op(8, b"") + op(2, b"", b"k", b"") +
          op(3, b"S", b"K", b"w" * 300))


def number_conversion():
    for name, text in [("integer", "30"), ("decimal-comma", "48,5"), ("decimal-point", "104.5"),
                       ("negative", "-12"), ("blanks-around", "  7 "), ("exponent", "1e5"),
                       ("grouped", "1 000,5"), ("beyond-16-bits", "70000"), ("beyond-32-bits", "2147483648"),
                       ("half-to-even", "2,5"), ("letters", "abc"), ("empty", ""), ("infinity", "inf"),
                       ("huge", "1e400")]:
        write("number_conversion", name, text.encode("utf-8"))


if __name__ == "__main__":
    reception(sys.argv[1])
    ini_store()
    number_conversion()
