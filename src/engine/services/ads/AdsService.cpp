/*
 * Tracks the current service: construction puts the new one in front, and destroying the current
 * one restores its predecessor.
 */
#include "engine/services/ads/AdsService.h"

namespace engine::ads {

namespace {
AdsService* current_service = nullptr;
}

AdsService::AdsService() : previous_(current_service) { current_service = this; }

AdsService::~AdsService() {
    if (current_service == this) {
        current_service = previous_;
    }
}

AdsService* AdsService::current() { return current_service; }

} // namespace engine::ads
