#!/usr/bin/env bash
# The Channels List through the real windows, as a user drives it: the program runs on the X
# server of the test (with openbox, started here when no window manager runs), xdotool clicks
# and types. A station is deleted from the right-click menu; afterwards nothing is selected, so
# "add favorites" asks for a station instead of adding the row that moved up, and the arrow
# keys and Enter play the row they select.
#
#   channels_list_e2e.sh ZENTAVO CATALOGUE
#
# Exit status 77 (skipped) without an X server or the tools.
set -euo pipefail
program=${1:?usage: channels_list_e2e.sh ZENTAVO CATALOGUE}
catalogue=${2:?usage: channels_list_e2e.sh ZENTAVO CATALOGUE}
[ -n "${DISPLAY:-}" ] || { echo "skipped: needs an X server"; exit 77; }
for tool in xdotool openbox xprop; do
    command -v "$tool" >/dev/null || { echo "skipped: needs $tool"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cp "$program" "$work/zentavo"
cp "$catalogue" "$work/zentavo.dat"
export ZENTAVO_REGISTRY=$work/registry.reg XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
fi

"$work/zentavo" 2>"$work/log" &
pids+=($!)

# The id of the visible window titled exactly $1, waiting up to 30 s for it.
window() {
    for _ in $(seq 300); do
        local id
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window $1" >&2
    return 1
}
# Waits until the message box with this text was shown (the program logs every box).
told() {
    for _ in $(seq 150); do
        # Logged just before the box opens: give it the time to take the focus.
        grep -qF "$1" "$work/log" && sleep 0.5 && return 0
        sleep 0.1
    done
    echo "not told: $1" >&2
    cat "$work/log" >&2
    return 1
}

main=$(window Zentavo)
sleep 2  # the catalogue opens and the window is enabled
# "Channels": the fifth button of the left column.
xdotool mousemove --window "$main" 30 235 click 1
panel=$(window "Channels List")
sleep 0.5
first_row() { xdotool mousemove --window "$panel" 60 70 "$@"; }

# Delete the first station from its menu (the item above the last, Guide), confirm with Enter.
first_row click 3
sleep 0.5
xdotool key Up Up Return
told "Are you sure you want to delete station"
xdotool key Return
sleep 0.5
# Nothing is selected now: the button asks instead of adding the station that moved up.
xdotool mousemove --window "$panel" 40 430 click 1
told "Please select a station to add to My Favorite!"
xdotool key Return
sleep 0.3
if grep -q "Succeed to add channel" "$work/log"; then
    echo "a station the user did not choose was added" >&2
    exit 1
fi

# The keys: Down selects the next row, Enter plays it and the panel goes.
first_row click 1
xdotool key Down Return
sleep 1
if xdotool search --onlyvisible --name "^Channels List\$" >/dev/null 2>&1; then
    echo "Enter did not play the selected station" >&2
    exit 1
fi
echo "ok"
