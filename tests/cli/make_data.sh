#!/usr/bin/env bash
# Makes the data folders and asset folders of the command-line tests (used by CMakeLists.txt):
#   make_data.sh OUT ASSETS
# Under OUT, each test has its own folder, made afresh:
#   first-start/              nothing: a player's first start
#   new-player/               the privacy policy accepted, no level won yet
#   returning-ad/, returning-menu/
#                             the policy accepted and one level won
#   rich/                     the same, with the wallet just below its limit and every shop skin
#   assets-skin-model/        the game's assets with the first hose skin's model broken
#   assets-catalogue/         ... with the vehicle catalogue cut short
#   assets-vehicles/          ... with every vehicle file broken
#   assets-empty/             an empty assets folder
# The asset folders are trees of links to ASSETS (an absolute path), with real broken files
# where the breakage is.
set -euo pipefail
out=$1
assets=$(cd "$2" && pwd)
rm -rf "$out"
mkdir -p "$out"

settings='{"FirstSession":1,"IS_FIRST_MENU":1,"PrivacyPolicyAccepted":1}'
# A save is one line of Base64 of the save's JSON; members left out take a new record's values.
save() { printf '%s' "$2" | base64 -w0 >"$1/MainProfile.json"; }

mkdir -p "$out/first-start"
mkdir -p "$out/new-player" && printf '%s' "$settings" >"$out/new-player/settings.json"
for name in returning-ad returning-menu rich; do
  mkdir -p "$out/$name"
  printf '%s' "$settings" >"$out/$name/settings.json"
done
save "$out/returning-ad" '{"PlayerData":{"LevelData":{"IdLastLevel":1}}}'
save "$out/returning-menu" '{"PlayerData":{"LevelData":{"IdLastLevel":1}}}'
# Every shop skin owned, so that nothing is bought before the level.
save "$out/rich" '{"PlayerData":{"MoneyData":{"Money":2147483600},"LevelData":{"IdLastLevel":1},'\
'"SkinHoseData":{"UnlockTypeSkinHoseList":[0,1,2,3,4,5]}}}'
chmod 700 "$out"/*

broken() { cp -rs "$assets" "$out/$1"; }
broken assets-skin-model
rm "$out/assets-skin-model/skins/models/Skin1.json"
printf '{"broken' >"$out/assets-skin-model/skins/models/Skin1.json"
broken assets-catalogue
rm "$out/assets-catalogue/levels/VehicleCatalogue.json"
head -c 120 "$assets/levels/VehicleCatalogue.json" >"$out/assets-catalogue/levels/VehicleCatalogue.json"
broken assets-vehicles
for file in "$out"/assets-vehicles/vehicles/*.json; do
  rm "$file"
  printf 'x' >"$file"
done
mkdir -p "$out/assets-empty"
