#!/bin/sh
# Files whose names Windows would rewrite, made from Linux beside the names
# they would be rewritten to, and a folder report of them through the window;
# Debian's md5sum and stat give what each block must say.
set -eu
wine_run=$1 tests=$2 work=$3
rm -rf "$work"
mkdir -p "$work/names/dir." "$work/names/dir"
cd "$work/names"
printf 'trailing dot' > 'trail.'
printf 'trail' > trail
printf 'trailing space' > 'sp '
printf 'sp' > sp
printf 'in the folder with a dot' > 'dir./f.bin'
printf 'in the folder' > dir/f.bin
printf 'not the console' > CON
printf 'not the auxiliary device' > aux.txt
find . -type f | sed 's|^\./||' | sort | while IFS= read -r name; do
    printf '%s %s %s\n' "$(md5sum < "$name" | cut -c1-32)" "$(stat -c %s "$name")" "$name"
done > "$work/facts"
out=$(HV_EXACT_NAMES="$work/names" HV_EXACT_NAMES_FACTS="$work/facts" "$wine_run" "$tests" 2>&1) || { echo "$out"; exit 1; }
echo "$out" | tail -3
echo "$out" | grep -q '^\[  PASSED  \] 1 test' || { echo "$out"; exit 1; }
! echo "$out" | grep -q 'SKIPPED' || { echo "$out"; exit 1; }
