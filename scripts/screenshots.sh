#!/usr/bin/env bash
# Plays the game under a virtual display and writes the screenshots in docs/: the first minutes
# with scripted taps (policy window, loading splash, loading bar, menu, settings, the
# advertisements), the menu and the shop in Russian and Japanese and the settings in German, the
# first level washed by hand and its coins flying into the counter, then the automatic player's
# levels (washing in the four sceneries, the ring where the water lands, the dirt finder, a night
# wash before and after, the game screen mid-wash, the win screen, the skin unlock screen at 50 %
# and at 100 %, the skin shop and its roulette), the car scene (the tutorial, two categories, the
# category list), and a race in each of its three locations with its win screen. Needs the build
# (scripts/build.sh) and Xvfb
# (scripts/deps.sh installs it). Every picture comes from the game's own screenshot support
# (--screenshot, --autoplay-shots).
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

# The menu and the shop in Russian and Japanese, the settings in German (a former player at the
# taxi level, so the menu comes up; the shop button's place on the 540 x 960 window).
for lang in RU JP; do
  lower="$(echo "$lang" | tr 'A-Z' 'a-z')"
  rm -rf "$data" && mkdir -p "$data" && echo '{"PrivacyPolicyAccepted":1}' > "$data/settings.json"
  run --language "$lang" --ads-fill always --level 3 \
      --screenshot "$out/menu_$lower.png@300" --tap 180,800@310 --screenshot "$out/shop_$lower.png@370"
done
rm -rf "$data" && mkdir -p "$data" && echo '{"PrivacyPolicyAccepted":1}' > "$data/settings.json"
run --language DE --ads-fill always --level 3 --tap 460,82@300 --screenshot "$out/settings_de.png@350"

# A new player's first level washed by hand in a window (an aiming drag, then vertical strokes
# over the skateboard; it is clean by frame 690), its skin screen passed, and the won coins flying
# into the money counter over the win screen.
rm -rf "$data" && mkdir -p "$data" && echo '{"PrivacyPolicyAccepted":1}' > "$data/settings.json"
strokes=(--drag 270,480,220,380@240-300)
x=220
for i in 0 1 2 3 4 5; do
  from=$((305 + i * 85))
  if [ $((i % 4)) -lt 2 ]; then nx=$((x + 8)); else nx=$((x - 8)); fi
  if [ $((i % 2)) -eq 0 ]; then strokes+=(--drag "$x,380,$nx,580@$from-$((from + 80))");
  else strokes+=(--drag "$x,580,$nx,380@$from-$((from + 80))"); fi
  x=$nx
done
run --language EN --ads-fill never "${strokes[@]}" --tap 270,640@1000 --screenshot "$out/win_coins.png@1110"

# Washing: four levels in the four sceneries (night, snowy day, sunset, sunny day), each pictured
# by the automatic player a while into the vehicle's second side.
for level in 3 4 6 9; do
  rm -rf "$data" && mkdir -p "$data" && echo '{"PrivacyPolicyAccepted":1}' > "$data/settings.json"
  shots="$(mktemp -d)"
  run --language EN --ads-fill never --level "$level" --autoplay --levels 1 --seed 5 --autoplay-shots "$shots"
  if [ -f "$shots/game_screen.png" ]; then cp "$shots/game_screen.png" "$out/wash_level$level.png"; fi
  # The night (the taxi, level 3): the vehicle as it arrives and once washed; the ring where the
  # water lands and the dirt finder on it.
  if [ "$level" = 3 ]; then
    for picture in wash_before wash_after jet_marker dirt_finder; do
      name="$picture"
      case "$picture" in wash_before) name=night_before ;; wash_after) name=night_after ;; esac
      if [ -f "$shots/$picture.png" ]; then cp "$shots/$picture.png" "$out/$name.png"; fi
    done
  fi
  rm -rf "$shots"
done

# The automatic player's first five levels from a fresh profile: the screens it meets (its
# pictures of the hints and of the first level before and after stay out of docs/: the night
# ones above are kept).
rm -rf "$data" && mkdir -p "$data" && echo '{"PrivacyPolicyAccepted":1}' > "$data/settings.json"
shots="$(mktemp -d)"
run --language EN --ads-fill always --autoplay --levels 5 --seed 3 --autoplay-shots "$shots"
for picture in game_screen win_screen unlock_skin unlock_skin_50 shop_skins shop_roulette; do
  if [ -f "$shots/$picture.png" ]; then cp "$shots/$picture.png" "$out/$picture.png"; fi
done
rm -rf "$shots"

# The race in its three locations (races 1, 2 and 3: the city, the desert, the seaside), each
# from a player one level away from it, pictured a third of the way to the finish; the first
# race's hint, finish and win screen.
for race in 0 1 2; do
  bash tests/cli/race_profile.sh "$data" 0 "$race"
  shots="$(mktemp -d)"
  run --language EN --ads-fill never --autoplay --levels 2 --seed 5 --autoplay-shots "$shots"
  for picture in "$shots"/race_drive_*.png; do
    if [ -f "$picture" ]; then cp "$picture" "$out/"; fi
  done
  if [ "$race" = 0 ]; then
    for picture in race_hint race_finish race_win; do
      if [ -f "$shots/$picture.png" ]; then cp "$shots/$picture.png" "$out/$picture.png"; fi
    done
  fi
  rm -rf "$shots"
done
# The car scene: a first visit (the tutorial over the first colour) and a later one (the front
# bumpers open, a part bought; the colours and the category list looked at), from the players
# the car tests use.
cars="$(mktemp -d)"
bash tests/cli/car_data.sh "$cars"
for visit in first-visit dressing; do
  shots="$(mktemp -d)"
  DISPLAY="$display" ./build/carwash --data-dir "$cars/$visit" --language EN --ads-fill never --autoplay --levels 1 \
    --seed 11 --autoplay-shots "$shots" 2>&1 | grep -E "Took screenshot|Screenshot failed" || true
  for picture in car_tutorial car_FrontBumper car_Color car_categories; do
    name="$(echo "$picture" | sed 's/FrontBumper/front_bumper/; s/Color/color/')"
    if [ -f "$shots/$picture.png" ]; then cp "$shots/$picture.png" "$out/$name.png"; fi
  done
  rm -rf "$shots"
done
rm -rf "$cars"

rm -rf "$data"
