#!/bin/sh
# The WoW64 cases in the build's WoW64 prefix: Debian's md5sum gives the MD5
# of the prefix's System32 files (and of the SysWOW64 kernel32.dll, which the
# cases must not see) as Linux reads them.
set -eu
wine_run=$1 tests=$2 prefix=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
"$wine_run" cmd /c exit </dev/null >/dev/null 2>&1  # the prefix's first boot, if it is new
cd "$prefix/drive_c"
{
    md5sum windows/system32/kernel32.dll windows/syswow64/kernel32.dll windows/system32/services.exe
    find windows/system32/drivers -type f -exec md5sum {} +
} > "$work/digests"
[ ! -e windows/syswow64/services.exe ] || { echo "services.exe is not 64-bit only in this prefix"; exit 1; }
# The output goes to a file: the Wine server the run starts outlives it a
# moment, and would keep a pipe open.
rc=0
HV_WOW64_DIGESTS="$work/digests" "$wine_run" "$tests" >"$work/out" 2>&1 </dev/null || rc=$?
WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 </dev/null || true
tail -3 "$work/out"
[ "$rc" = 0 ] || { cat "$work/out"; exit 1; }
grep -q '^\[  PASSED  \] 3 tests' "$work/out" || { cat "$work/out"; exit 1; }
! grep -q 'SKIPPED' "$work/out" || { cat "$work/out"; exit 1; }
