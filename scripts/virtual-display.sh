# Sourced by the test scripts. Editor tests open windows: without a display this starts a
# virtual one (Xvfb) for the rest of the script and stops it when the script exits.
if [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks a free display number and writes it to the file once it accepts clients.
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$display_file" &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$display_file"' EXIT
    for _ in $(seq 1 100); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n 1 "$display_file")"
fi
