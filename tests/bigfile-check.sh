#!/bin/sh
# A sparse file just over 4 GiB with data in its first block, across the 2 GiB
# and 4 GiB marks and at its end: length, CRC32, MD5, SHA1 and the SHA-2 digests
# from the program must equal those of Linux's md5sum, sha1sum, sha256sum,
# sha384sum, sha512sum and zlib's crc32.
set -eu
wine_run=$1 probe=$2 work=$3
mkdir -p "$work"
file="$work/sparse-4g.bin"
python3 - "$file" <<'PY'
import os, sys
size = 4 * 1024**3 + 12345
with open(sys.argv[1], "wb") as f:
    f.truncate(size)
    for offset in (0, 2 * 1024**3 - 3000, 4 * 1024**3 - 5000, size - 777):
        f.seek(offset)
        f.write(bytes((offset + i * 31) & 0xFF for i in range(6000 if offset + 6000 <= size else size - offset)))
PY
trap 'rm -f "$file"' EXIT

expected=$(
    length=$(stat -c %s "$file")
    crc=$(python3 -c 'import sys, zlib
c = 0
with open(sys.argv[1], "rb") as f:
    while True:
        b = f.read(1 << 22)
        if not b: break
        c = zlib.crc32(b, c)
print("%08X" % c)' "$file")
    md5=$(md5sum "$file" | cut -d" " -f1 | tr a-f A-F)
    sha1=$(sha1sum "$file" | cut -d" " -f1 | tr a-f A-F)
    sha256=$(sha256sum "$file" | cut -d" " -f1 | tr a-f A-F)
    sha384=$(sha384sum "$file" | cut -d" " -f1 | tr a-f A-F)
    sha512=$(sha512sum "$file" | cut -d" " -f1 | tr a-f A-F)
    echo "$length $crc $md5 $sha1 $sha256 $sha384 $sha512"
)
winpath="Z:$(echo "$file" | tr / '\\')"
actual=$("$wine_run" "$probe" "$winpath" | tr -d '\r')
echo "expected: $expected"
echo "actual:   $actual"
[ "$expected" = "$actual" ]
