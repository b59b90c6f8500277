#!/bin/sh
# Checks the release archive of tools/package: it holds exactly the
# distribution tree, byte for byte as the build installs it, with fixed times,
# permissions and no extra attributes; SHA256SUMS verifies it; and a second,
# fresh build in another folder packs the very same bytes.
set -eu
cd "$(dirname "$0")/.."
out=build/package
again=build/package-check
fail() { echo "package-check: $*" >&2; exit 1; }

tools/package "$out" >/dev/null
zip=$(ls "$out"/Hashvane-*-win32.zip)
[ "$(echo "$zip" | wc -l)" = 1 ] || fail "more than one archive in $out"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
[ "$(basename "$zip")" = "Hashvane-$version-win32.zip" ] || fail "$zip is not named for version $version"

expected='Hashvane/Hashvane.exe
Hashvane/Skins/Skin20.dll
Librarys/hanshift.dll'
listed=$(unzip -Z1 "$zip")
[ "$listed" = "$expected" ] || fail "entries differ from the distribution tree:
$listed"
unzip -tq "$zip" >/dev/null || fail "$zip does not test good"
for entry in $expected; do
    unzip -p "$zip" "$entry" | cmp -s - "build/windows/dist/$entry" || fail "$entry differs from the installed one"
done

(cd "$out" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not verify"
[ "$(wc -l <"$out/SHA256SUMS")" = 1 ] || fail "SHA256SUMS holds more than the archive"

# Every entry: the same time stamp, rw-r--r--, no extra field, nothing of
# the packing machine's users.
python3 - "$zip" <<'EOF' || fail "entry attributes are not fixed"
import sys, zipfile
infos = zipfile.ZipFile(sys.argv[1]).infolist()
times = {i.date_time for i in infos}
bad = [i.filename for i in infos if i.extra or i.comment or (i.external_attr >> 16) != 0o100644]
if len(times) != 1 or bad:
    sys.exit(f"times {sorted(times)}, entries with other attributes: {bad}")
EOF

# Another folder, another build, other file times: the same bytes.
rm -rf "$again"
tools/package --build-dir "$again/build" "$again" >/dev/null
cmp "$zip" "$again/$(basename "$zip")" || fail "a second build packs other bytes"
cmp "$out/SHA256SUMS" "$again/SHA256SUMS" || fail "a second build has other sums"
rm -rf "$again"
echo "package-check: $(basename "$zip") holds the distribution tree and packs reproducibly"
