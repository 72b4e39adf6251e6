#include "engine/services/Log.h"

int main() {
    engine::Log::info("carwash");
    return 0;
}
