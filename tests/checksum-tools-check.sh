#!/bin/sh
# Debian's md5sum, sha1sum and sha256sum beside the window: lists they write
# (plain and tagged, a name in the escaped form among them) verify as correct
# through the window, and the lists the window saves of the same files pass
# their -c --strict; the SFV list is checked with zlib's CRC32.
set -eu
wine_run=$1 tests=$2 work=$3
rm -rf "$work"
mkdir -p "$work/files/sub dir" "$work/files/back"
cd "$work/files"
printf 'abc' > 'a b.txt'
printf 'back slash' > 'back\slash.txt'
cp 'back\slash.txt' back/slash.txt  # where the escaped name leads on Windows
printf 'deep' > 'sub dir/深 deep.dat'
printf 'latin' > 'ü-é αβ.bin'
printf 'chinese' > '校验 文件.txt'
set -- 'a b.txt' 'back\slash.txt' 'sub dir/深 deep.dat' 'ü-é αβ.bin' '校验 文件.txt'
md5sum "$@" > MD5SUMS
sha1sum --tag "$@" > tagged.sha1
sha256sum "$@" > SHA256SUMS
rm 'back\slash.txt'  # no Windows name holds it
grep -q '^\\' MD5SUMS

out=$(HV_TOOLS_LISTS="$work/files" HV_OUR_LISTS="$work" "$wine_run" "$tests" \
    --gtest_filter='ChecksumToolsWindowTest.*' 2>&1) || { echo "$out"; exit 1; }
echo "$out" | tail -3
echo "$out" | grep -q '^\[  PASSED  \] 1 test' || { echo "$out"; exit 1; }
echo "$out" | grep -q 'SKIPPED' && { echo "$out"; exit 1; }

cd "$work"
md5sum -c --strict ours.md5
sha1sum -c --strict ours.sha1
sha256sum -c --strict ours.sha256
python3 - ours.sfv <<'PY'
import sys, zlib
lines = open(sys.argv[1], "rb").read().decode("utf-8").split("\n")
assert lines[-1] == "", "ends with LF"
checked = 0
for line in lines[:-1]:
    name, crc = line.rsplit(" ", 1)
    with open(name, "rb") as f:
        actual = "%08X" % zlib.crc32(f.read())
    assert actual == crc, (name, crc, actual)
    checked += 1
assert checked >= 8, checked
print("sfv: %d OK" % checked)
PY
