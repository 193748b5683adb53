#!/bin/sh
# Runs a test program on a virtual X server whose screen has the given size
# (WIDTHxHEIGHT, first argument) less a 40-pixel panel at its foot, as the
# windows are seen on a desktop: the free area a window manager announces
# (_NET_WORKAREA) is set on the screen. Without xvfb-run or xprop (scripts/test
# installs them) the run is reported as skipped.
size=$1
shift
for tool in xvfb-run xprop; do
    if ! command -v $tool >/dev/null 2>&1; then
        echo "$tool is not installed: the run on an X server is skipped"
        exit 77
    fi
done
width=${size%x*}
height=${size#*x}
export QT_QPA_PLATFORM=xcb
# -noreset: the server keeps the free area when xprop, its first client, leaves.
exec xvfb-run -a -s "-screen 0 ${size}x24 -noreset" sh -c '
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, $0, $1" && shift && exec "$@"' \
    "$width" "$((height - 40))" "$@"
