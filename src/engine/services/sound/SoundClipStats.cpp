/*
 * Measures a clip's samples and turns the figures into sentences about what a listener would
 * notice. of() gathers the levels in one pass over the samples, then looks at both ends of the
 * clip for the loop seam. The predicates and problems() read only those stored figures and the
 * limits in the header, so they need a filled-in object but no longer the clip.
 */
#include "engine/services/sound/SoundClipStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

constexpr std::size_t kSeamWindow = 64;
constexpr double kPi = 3.14159265358979323846;

// The pattern must hold exactly two floating-point conversions; text beyond 159 characters is cut
// off.
std::string format(const char* pattern, double a, double b) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

} // namespace

SoundClipStats SoundClipStats::of(const SoundClip& clip) {
    SoundClipStats stats;
    const std::vector<float>& s = clip.samples;
    // An empty clip keeps all-zero figures, which problems() reports as too quiet. Returning here
    // also keeps size() - 1 below from wrapping around.
    if (s.empty()) {
        return stats;
    }
    double sum = 0.0;
    double squares = 0.0;
    double step_squares = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float v = s[i];
        stats.peak = std::max(stats.peak, std::abs(v));
        stats.clipped += std::abs(v) >= 0.999f ? 1 : 0;
        sum += v;
        squares += static_cast<double>(v) * v;
        if (i > 0) {
            double d = static_cast<double>(v) - s[i - 1];
            step_squares += d * d;
        }
    }
    const auto n = static_cast<double>(s.size());
    stats.rms = static_cast<float>(std::sqrt(squares / n));
    stats.dc = static_cast<float>(sum / n);
    // Needs at least one step and a non-zero level, as both are divisors; a silent clip keeps 0
    // Hz.
    if (s.size() > 1 && squares > 0.0) {
        // A sine of frequency f steps by 2 sin(pi f / rate) of its level, one sample to the next.
        double ratio = std::sqrt(step_squares / (n - 1)) / std::sqrt(squares / n);
        // Samples 0.5, -1, 0.5 give a ratio of about 2.12, since steps are averaged over n - 1 and
        // levels over n; without the cap asin would return NaN.
        stats.brightness_hz = static_cast<float>(std::asin(std::min(1.0, ratio / 2.0)) * clip.sample_rate / kPi);
    }
    stats.first = s.front();
    stats.last = s.back();
    stats.seam_step = std::abs(s.front() - s.back());
    // With at most size - 1 rounds, i + 1 and j - 1 stay inside the clip; a single sample gives no
    // rounds.
    const std::size_t window = std::min(kSeamWindow, s.size() - 1);
    for (std::size_t i = 0; i < window; ++i) {
        stats.steps_near_seam = std::max(stats.steps_near_seam, std::abs(s[i + 1] - s[i]));
        std::size_t j = s.size() - 1 - i;
        stats.steps_near_seam = std::max(stats.steps_near_seam, std::abs(s[j] - s[j - 1]));
    }
    return stats;
}

bool SoundClipStats::seam_clicks() const {
    // With neighbouring steps of 0.01, a jump of 0.015 passes and one of 0.03 clicks.
    return seam_step > kSeamQuietStep && seam_step > kSeamTolerance * steps_near_seam;
}

bool SoundClipStats::ends_in_silence() const { return std::abs(last) <= kMaxEndLevel; }

std::vector<std::string> SoundClipStats::problems(bool loops) const {
    std::vector<std::string> found;
    if (clipped > 0) {
        found.push_back(std::to_string(clipped) + " samples at full scale: lower the clip's peak");
    }
    if (rms < kMinRms) {
        found.push_back(format("RMS %.3f is below %.3f: too quiet to be heard under music", rms, kMinRms));
    }
    if (rms > kMaxRms) {
        found.push_back(format("RMS %.3f is above %.3f: louder than everything else", rms, kMaxRms));
    }
    if (std::abs(dc) > kMaxDc) {
        found.push_back(format("DC offset %.3f (limit %.3f): use a high-pass or balance the layers", dc, kMaxDc));
    }
    if (loops) {
        if (seam_clicks()) {
            found.push_back(format("the loop seam jumps by %.4f where the sound moves by %.4f: it clicks", seam_step,
                                   steps_near_seam));
        }
    } else if (!ends_in_silence()) {
        found.push_back(format("ends at %.3f instead of silence (limit %.3f): it clicks when it stops", last, kMaxEndLevel));
    }
    return found;
}

} // namespace engine
