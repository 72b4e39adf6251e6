// The privacy-policy scene (namespace PolicyPopup) lives in src/policy, a folder the game
// library's source list does not take in yet. Its sources are compiled here until "policy" joins
// GAME_DIRS in CMakeLists.txt; then this file must go, or every policy symbol is defined twice.
#include "policy/LinkOpener.cpp"
#include "policy/PolicyConfig.cpp"
#include "policy/PolicyManager.cpp"
#include "policy/PolicyView.cpp"
#include "policy/PolicyViewStyle.cpp"
#include "policy/PolicyWindow.cpp"
#include "policy/PolicyScene.cpp"
