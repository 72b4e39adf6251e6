#pragma once
// Runner: starts the platform on the backend the options choose (headless: a fixed frame time,
// as fast as the CPU allows; else a desktop window), boots the game's scenes on it and runs it
// to its end. Returns the process exit code.

#include "app/CommandLine.h"

namespace Common::BaseLogic::App {

int run(const Options& options);

} // namespace Common::BaseLogic::App
