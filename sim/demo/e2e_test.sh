#!/usr/bin/env bash
# End to end: scripts/demo against the built tree, then again with the
# simulated MCU killed part-way. Needs root and /dev/fuse; skips otherwise.
#   e2e_test.sh <source-dir> <build-dir>
set -uo pipefail
top=$1 build=$2
if [ "$(id -u)" -ne 0 ]; then echo "SKIP: the end-to-end demo needs root"; exit 77; fi
if [ ! -c /dev/fuse ]; then echo "SKIP: the end-to-end demo needs /dev/fuse"; exit 77; fi

work=$(mktemp -d /tmp/wv-e2e.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
expect() {  # file, fixed text
    if ! grep -qF -- "$2" "$1"; then
        echo "FAIL: $(basename "$1") lacks: $2"
        failures=$((failures + 1))
    fi
}
no_survivors() {  # the pids file of a run
    while read -r name pid; do
        if kill -0 "$pid" 2>/dev/null; then
            echo "FAIL: $name ($pid) still runs"
            failures=$((failures + 1))
        fi
    done <"$1"
}

trace=()
command -v strace >/dev/null && trace=(--strace)
run="$work/run"
if ! timeout 240 "$top/scripts/demo" --no-build --build-dir "$build" --out "$run" "${trace[@]}" \
    >"$work/demo.txt" 2>&1; then
    echo "FAIL: scripts/demo"
    failures=$((failures + 1))
fi
expect "$work/demo.txt" "client: every call succeeded"
expect "$work/demo.txt" "mcu: render: layout complete:"
expect "$work/demo.txt" 'mcu:   | op arc name="op0" (0,0,200,200) start=-90 sweep=0'
expect "$work/demo.txt" 'mcu:   | typeface #0 resource=400'
expect "$work/demo.txt" "mcu: display: TakeControl mode="
expect "$work/demo.txt" "mcu: display: GiveControl"
expect "$work/demo.txt" 'mcu: display_select <- "1" (history: 1 0 1)'
expect "$work/demo.txt" "mcu: time sync: local time"
expect "$work/demo.txt" 'mcu: side channel: frame of 10 bytes "hello, MCU", echoed back'
expect "$work/demo.txt" "client: uint64:vhm.day.steps = 8042"
expect "$work/demo.txt" "client: custom element corvix.x-center-group"
expect "$work/demo.txt" "(compare -metric AE: 0)"
expect "$run/service.log" "SendLayout no differences detected"
# The second push of the same face only resumes rendering.
if [ "$(grep -c "mcu: render: Reset" "$run/mcu.txt")" != 1 ] ||
    [ "$(tail -1 "$run/mcu.txt")" != "mcu: render: Resume, the layout it holds is drawn again" ]; then
    echo "FAIL: the second push was not a lone Resume"
    failures=$((failures + 1))
fi
if [ ${#trace[@]} -gt 0 ]; then
    # The service's own device and sysfs files (runtime nodes such as /dev/null aside).
    opened=$(grep -o 'openat([^"]*"\(/dev/solvane\|/sys/\)[^"]*"' "$run/service.openat" |
        sed 's/.*"\(.*\)"/\1/' | sort -u | tr '\n' ' ')
    want="/dev/solvane_brightness /dev/solvane_display /dev/solvane_dorvo /dev/solvane_render "
    want+="/sys/devices/platform/soc/5e00000.pelk,krel_kpu/drm/card0/ukd-conn-0-DSI-1/panel_power_state "
    want+="/sys/devices/virtual/solvane/solvane_comms/display_select "
    if [ "$opened" != "$want" ]; then
        echo "FAIL: the service opened: $opened"
        failures=$((failures + 1))
    fi
fi
no_survivors "$run/pids"

killed="$work/killed"
start=$(date +%s)
if ! timeout 240 "$top/scripts/demo" --no-build --build-dir "$build" --out "$killed" --kill-mcu \
    >"$work/killed.txt" 2>&1; then
    echo "FAIL: scripts/demo --kill-mcu"
    failures=$((failures + 1))
fi
expect "$work/killed.txt" "demo: the MCU was killed; the service answered FAILED within its bounded waits"
expect "$work/killed.txt" "client: readFramebuffer -> FAILED"
if [ $(($(date +%s) - start)) -gt 60 ]; then
    echo "FAIL: the run without an MCU took longer than 60 s"
    failures=$((failures + 1))
fi
no_survivors "$killed/pids"

if [ "$failures" -ne 0 ]; then
    echo "---- demo"; cat "$work/demo.txt"; echo "---- killed"; cat "$work/killed.txt"
    exit 1
fi
echo "end-to-end demo: passed"
