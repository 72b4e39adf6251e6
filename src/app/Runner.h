#pragma once
// Runner: boots the game with the chosen options and runs its frame loop, headless (fixed frame
// time, as fast as the CPU allows) or in a desktop window. Returns the process exit code.

#include "app/CommandLine.h"

namespace Common::BaseLogic::App {

int run(const Options& options);

} // namespace Common::BaseLogic::App
