#!/usr/bin/env bash
# Plays the game under a virtual display and writes the screenshots in docs/: the first minutes
# with scripted taps (policy window, loading splash, loading bar, menu, settings, the
# advertisements, washing in the four sceneries), then the automatic player's first levels
# (the game screen mid-wash, the win screen, the skin unlock screen, the skin shop and its
# roulette). Needs the build (scripts/build.sh) and Xvfb (scripts/deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs}"
mkdir -p "$out"
display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1080x1920x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
data="$(mktemp -d)"
run() { DISPLAY="$display" ./build/carwash --data-dir "$data" "$@" 2>&1 | grep -E "Took screenshot|Screenshot failed" || true; }

# A first start (at the taxi level): the policy window, OK, the loading splash, the loading bar,
# the menu, settings.
run --language EN --ads-fill always --level 3 \
    --screenshot "$out/policy.png@50" --tap 270,658@60 \
    --screenshot "$out/loading.png@62" --screenshot "$out/loading_bar.png@110" \
    --screenshot "$out/menu.png@300" --tap 460,82@310 --screenshot "$out/settings.png@350"
# A later start: the start-up advertisement over the loading bar.
run --language EN --ads-fill always --screenshot "$out/ad_interstitial.png@400"
# A rewarded video from the development test panel, over the menu of a first start.
rm -rf "$data" && mkdir -p "$data" && echo '{"PrivacyPolicyAccepted":1}' > "$data/settings.json"
run --language EN --ads-fill always --ads-panel --tap 468,214@330 --screenshot "$out/ad_rewarded.png@420" --frames 430

# Washing: four levels in the four sceneries (night, snowy day, sunset, sunny day), each pictured
# by the automatic player a while into the vehicle's second side.
for level in 3 4 6 9; do
  rm -rf "$data" && mkdir -p "$data" && echo '{"PrivacyPolicyAccepted":1}' > "$data/settings.json"
  shots="$(mktemp -d)"
  run --language EN --ads-fill never --level "$level" --autoplay --levels 1 --seed 5 --autoplay-shots "$shots"
  if [ -f "$shots/game_screen.png" ]; then cp "$shots/game_screen.png" "$out/wash_level$level.png"; fi
  rm -rf "$shots"
done

# The automatic player's first five levels from a fresh profile: the screens it meets.
rm -rf "$data" && mkdir -p "$data" && echo '{"PrivacyPolicyAccepted":1}' > "$data/settings.json"
run --language EN --ads-fill always --autoplay --levels 5 --seed 3 --autoplay-shots "$out"

rm -rf "$data"
