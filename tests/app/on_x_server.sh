#!/bin/sh
# Runs a test program on a virtual X server with a 1366x768 screen, as the
# windows are seen on a desktop. Without xvfb-run (scripts/test installs it)
# the run is reported as skipped.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: the run on an X server is skipped"
    exit 77
fi
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1366x768x24" "$@"
