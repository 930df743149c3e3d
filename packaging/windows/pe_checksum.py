#!/usr/bin/env python3
"""Pads a Windows program to whole 8-byte blocks and writes its PE checksum,
in place: the bytes that an Authenticode signature leaves when it is taken
off again (osslsigncode pads and sums the same way before it signs). NSIS
writes its uninstaller without either.

    packaging/windows/pe_checksum.py FILE
"""

import struct
import sys


def checksum(data: bytes, field: int) -> int:
    """The PE checksum: the file's 16-bit words summed with end-around carry,
    the checksum field counted as zero, plus the file's length."""
    words = struct.unpack_from(f"<{len(data) // 2}H", data)
    total = sum(words) - sum(struct.unpack_from("<2H", data, field))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return total + len(data)


def main(path: str) -> int:
    with open(path, "rb") as file:
        data = bytearray(file.read())
    if data[:2] != b"MZ" or len(data) < 0x40:
        print(f"pe_checksum.py: {path} is no Windows program", file=sys.stderr)
        return 1
    (header,) = struct.unpack_from("<I", data, 0x3C)
    # The checksum sits 64 bytes into the optional header, after the 4-byte
    # signature and the 20-byte file header.
    field = header + 4 + 20 + 64
    if data[header : header + 4] != b"PE\0\0" or field + 4 > len(data):
        print(f"pe_checksum.py: {path} has no PE header", file=sys.stderr)
        return 1
    data += bytes(-len(data) % 8)
    struct.pack_into("<I", data, field, checksum(bytes(data), field))
    with open(path, "wb") as file:
        file.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]) if len(sys.argv) == 2 else 2)
