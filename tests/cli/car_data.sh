#!/usr/bin/env bash
# Makes the data folders of the car visit tests (used by CMakeLists.txt):
#   car_data.sh OUT
# Under OUT, made afresh, two players whose next won level leads into the car scene (a garage
# stage built, two wins of the three a category asks for):
#   first-visit/   no category open yet: the visit runs the tutorial
#   dressing/      the colours open and the tutorial done, money to spend: the visit opens the
#                  front bumpers and dresses the car
set -euo pipefail
out=$1
rm -rf "$out"
mkdir -p "$out/first-visit" "$out/dressing"
settings='{"FirstSession":1,"IS_FIRST_MENU":1,"PrivacyPolicyAccepted":1}'
garage='"SaveMetaGarageData":{"SaveStageDataset":[{"IndexStage":0,"IndexModel":0,"UnlockModels":[0]}],"CountCompleteToNextStageGarage":0}'
save() { printf '%s' "$2" | base64 -w0 >"$1/MainProfile.json"; }
for name in first-visit dressing; do printf '%s' "$settings" >"$out/$name/settings.json"; done
save "$out/first-visit" '{"PlayerData":{"LevelData":{"IdLastLevel":3},"MetaGameData":{'"$garage"',"SaveMetaCarData":{"CountCompleteToNextCategoryCar":2}}}}'
save "$out/dressing" '{"PlayerData":{"MoneyData":{"Money":900},"LevelData":{"IdLastLevel":5},"SkinHoseData":{"UnlockTypeSkinHoseList":[0,1,2,3,4,5]},"MetaGameData":{'"$garage"',"SaveMetaCarData":{"UnlockCategoryCar":[0],"CountCompleteToNextCategoryCar":2,"CompleteCarTutorUnlockCategory":true}}}}'
chmod 700 "$out" "$out"/*
