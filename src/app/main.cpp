// The car-wash game: flags, backend choice, run.

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "engine/services/Paths.h"

#include <cstdio>
#include <string>
#include <vector>

// Turns the arguments into options, then either prints the usage text and exits or hands the
// options to run, whose result becomes the exit code.
int main(int argc, char** argv) {
    using namespace Common::BaseLogic::App;
    engine::Paths::set_executable(argc > 0 ? argv[0] : nullptr);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string program = argc > 0 ? argv[0] : "carwash";
    ParseResult parsed = parse(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n\n%s", program.c_str(), parsed.error.c_str(), usage(program).c_str());
        return 2;
    }
    // Tested after the error, so a command line that asks for help but fails to parse exits with
    // 2, not 0.
    if (parsed.options.help) {
        std::printf("%s", usage(program).c_str());
        return 0;
    }
    return run(parsed.options);
}
