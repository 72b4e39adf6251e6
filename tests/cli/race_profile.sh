#!/usr/bin/env bash
# Makes the data folder of a player one won level away from a race (used by CMakeLists.txt):
#   race_profile.sh OUT [MONEY] [RACE]
# The privacy policy accepted, three levels won, the garage's first stage built, and two of the
# three won levels a race waits for: the next won level sends the player to the race. MONEY (0
# by default) is the wallet, RACE (0 by default) the number of races finished before.
set -euo pipefail
out=$1
money=${2:-0}
race=${3:-0}
rm -rf "$out"
mkdir -p "$out"
chmod 700 "$out"
printf '%s' '{"FirstSession":1,"IS_FIRST_MENU":1,"PrivacyPolicyAccepted":1}' >"$out/settings.json"
printf '%s' '{"PlayerData":{"MoneyData":{"Money":'"$money"'},"LevelData":{"IdLastLevel":3},"MetaGameData":{'\
'"SaveMetaGarageData":{"SaveStageDataset":[{"IndexStage":0,"IndexModel":0,"UnlockModels":[0]}]},'\
'"SaveMetaRaceData":{"IdLastLevel":'"$race"',"CountCompleteToNextRace":2}}}}' | base64 -w0 >"$out/MainProfile.json"
