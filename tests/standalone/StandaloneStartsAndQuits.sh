#!/usr/bin/env bash
# Starts the standalone program on the display the test command provides (or on a private Xvfb
# display when there is none), waits for its window, interrupts it and expects a clean exit.
# The program runs with a scratch home folder, so its settings never touch the user's.
# Usage: StandaloneStartsAndQuits.sh PROGRAM WINDOW-PROBE
set -u

program="$1"
probe="$2"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a bash "$0" "$@"
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config" XDG_DOCUMENTS_DIR="$scratch/Documents" \
    "$program" > "$scratch/output.log" 2>&1 &
pid=$!

fail() {
    echo "FAILED: $1"
    kill -KILL "$pid" 2> /dev/null
    echo "--- program output ---"
    cat "$scratch/output.log"
    exit 1
}

window_shown=0
for _ in $(seq 1 300); do
    if "$probe" Korvid; then
        window_shown=1
        break
    fi
    kill -0 "$pid" 2> /dev/null || fail "the program ended before showing its window"
    sleep 0.1
done

[ "$window_shown" -eq 1 ] || fail "no window named Korvid appeared within 30 s"

# Let it run its timers and paint for a moment, then interrupt it as a terminal would.
sleep 1
kill -0 "$pid" 2> /dev/null || fail "the program ended while its window was open"
kill -INT "$pid"

for _ in $(seq 1 200); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
done

kill -0 "$pid" 2> /dev/null && fail "the program did not quit within 20 s of the interrupt"

wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the program exited with status $status"

echo "Korvid started, showed its window and quit cleanly"
