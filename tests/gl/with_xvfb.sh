#!/usr/bin/env bash
# Runs a command under a virtual X display of its own, for the tests that draw through OpenGL ES
# (software Mesa draws there): CI machines have no screen. Xvfb picks a free display number and
# is stopped when the command ends; the command's exit code is the script's.
#
#     bash tests/gl/with_xvfb.sh build/carwash_gl_tests
set -euo pipefail

if ! command -v Xvfb >/dev/null; then
    echo "with_xvfb.sh: Xvfb is not installed; run scripts/deps.sh" >&2
    exit 1
fi
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -f "$number_file"' EXIT

# Xvfb writes the display number once it takes connections.
for _ in $(seq 100); do
    if [ -s "$number_file" ]; then break; fi
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "with_xvfb.sh: Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.1
done
if [ ! -s "$number_file" ]; then
    echo "with_xvfb.sh: Xvfb gave no display number within 10 s" >&2
    exit 1
fi

export DISPLAY=":$(head -n1 "$number_file")"
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11
"$@"
