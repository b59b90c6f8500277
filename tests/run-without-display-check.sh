#!/bin/sh
# tools/run without a display, as on a server: one file with blanks and
# Chinese in its name, given relative to the caller's folder. Its whole report
# comes on standard output, and the window's screenshot is a PNG that shows
# something.
set -eu
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf abc >'报告 一.txt'
touch -d '2012-03-04 05:06:07' '报告 一.txt'
shot=$root/build/run-screenshot.png

if ! env -u DISPLAY -u WAYLAND_DISPLAY HV_RUN_BUILT=1 "$root/tools/run" '报告 一.txt' >"$work/out" 2>"$work/err"; then
    cat "$work/err"
    echo "tools/run failed"
    exit 1
fi
grep -q '^tools/run: no display: running in a virtual one' "$work/err" || { cat "$work/err"; echo "not said"; exit 1; }

folder=$(printf '%s' "$work" | tr / '\\')
printf '文件名称：Z:%s\\报告 一.txt\r\n文件大小：3 字节\r\n修改时间：3/4/2012 5:06:07 AM\r\nSHA1值   ：A9993E364706816ABA3E25717850C26C9CD0D89D\r\nMD5值     ：900150983CD24FB0D6963F7D28E17F72\r\n\r\n' \
    "$folder" >"$work/expected"
if ! cmp -s "$work/expected" "$work/out"; then
    echo "the printed text is not the file's block:"
    od -c "$work/out" | head -20
    exit 1
fi

[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "no PNG at $shot"; exit 1; }
colours=$(convert "$shot" -format %k info:)
[ "$colours" -gt 8 ] || { echo "the screenshot shows $colours colours: not the window"; exit 1; }
echo "tools/run without a display: report and screenshot as expected"
