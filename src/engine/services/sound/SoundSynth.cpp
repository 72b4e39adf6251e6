#include "engine/services/sound/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

// [SECTION] index
//   oscillators   sine table, band-limited saw and square (PolyBLEP), triangle, hashed noise
//   filter        RBJ biquad, fixed or gliding cutoff
//   envelope      ADSR level at a time since the note began
//   notes         one note (all its chord tones and unison voices) into a layer buffer
//   clip          layers -> filter -> echo -> loop seam -> peak normalising

namespace engine {
namespace {

using Waveform = SoundRecipe::Waveform;
using FilterType = SoundRecipe::FilterType;

constexpr double kPi = 3.14159265358979323846;

// [SECTION] oscillators

constexpr int kSineTableSize = 4096;

// One period of a sine, with one extra entry so interpolation never wraps.
const std::array<float, kSineTableSize + 1>& sine_table() {
    static const std::array<float, kSineTableSize + 1> table = [] {
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i) {
            t[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSineTableSize));
        }
        return t;
    }();
    return table;
}

// sin(2 pi phase) for phase in [0, 1).
inline float sine_of(const std::array<float, kSineTableSize + 1>& table, double phase) {
    double x = phase * kSineTableSize;
    int i = static_cast<int>(x);
    float f = static_cast<float>(x - i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

// Smooths the jump of a saw or square wave at phase t (in periods) so that it does not alias;
// dt is the phase step of one sample.
inline double poly_blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

inline float oscillate(Waveform wave, const std::array<float, kSineTableSize + 1>& table, double phase, double dt,
                       float duty) {
    switch (wave) {
    case Waveform::Sine: return sine_of(table, phase);
    case Waveform::Saw: return static_cast<float>(2.0 * phase - 1.0 - poly_blep(phase, dt));
    case Waveform::Square: {
        double value = phase < duty ? 1.0 : -1.0;
        double falling = phase - duty;
        if (falling < 0.0) falling += 1.0;
        value += poly_blep(phase, dt) - poly_blep(falling, dt);
        // A square wave with duty d has a mean of 2d - 1; take it off so narrow pulses do not
        // shift the whole mix.
        return static_cast<float>(value - (2.0 * duty - 1.0));
    }
    case Waveform::Triangle: return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
    case Waveform::Noise: return 0.0f; // handled by the caller, which knows the sample index
    }
    return 0.0f;
}

inline std::uint32_t mix_bits(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// White noise in [-1, 1) as a pure function of the seed and the sample index.
inline float noise_at(std::uint32_t seed, std::int64_t index) {
    std::uint32_t x = mix_bits(static_cast<std::uint32_t>(index) * 0x9E3779B1u + seed);
    return static_cast<float>(x >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// [SECTION] filter

// A second-order filter in transposed direct form II (coefficients from the RBJ audio cookbook).
class Biquad {
public:
    void set(FilterType type, double cutoff_hz, double q, double sample_rate) {
        double cutoff = std::clamp(cutoff_hz, 10.0, 0.45 * sample_rate);
        double w0 = 2.0 * kPi * cutoff / sample_rate;
        double cos_w0 = std::cos(w0);
        double alpha = std::sin(w0) / (2.0 * q);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (type) {
        case FilterType::LowPass:
            b0 = (1.0 - cos_w0) / 2.0;
            b1 = 1.0 - cos_w0;
            b2 = b0;
            break;
        case FilterType::HighPass:
            b0 = (1.0 + cos_w0) / 2.0;
            b1 = -(1.0 + cos_w0);
            b2 = b0;
            break;
        case FilterType::BandPass: // 0 dB at the centre
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
        case FilterType::None: b0 = 1.0; break;
        }
        double a0 = 1.0 + alpha;
        b0_ = static_cast<float>(b0 / a0);
        b1_ = static_cast<float>(b1 / a0);
        b2_ = static_cast<float>(b2 / a0);
        a1_ = static_cast<float>(-2.0 * cos_w0 / a0);
        a2_ = static_cast<float>((1.0 - alpha) / a0);
        if (type == FilterType::None) {
            b0_ = 1.0f;
            b1_ = b2_ = a1_ = a2_ = 0.0f;
        }
    }

    float process(float x) {
        float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

    // Once the input is silent and the filter has rung out, its output is silent too; sparse
    // layers (drums) then skip the arithmetic between their hits.
    [[nodiscard]] bool at_rest() const { return std::abs(z1_) < 1e-9f && std::abs(z2_) < 1e-9f; }
    void rest() { z1_ = z2_ = 0.0f; }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

// Filters samples in place; a gliding cutoff moves exponentially from cutoff_hz to cutoff_end_hz
// over the samples, with the coefficients refreshed every 32 samples.
void apply_filter(const SoundRecipe::Filter& filter, float* samples, std::size_t count, double sample_rate) {
    if (!filter.active() || count == 0) {
        return;
    }
    Biquad biquad;
    if (!filter.sweeps()) {
        biquad.set(filter.type, filter.cutoff_hz, filter.q, sample_rate);
        for (std::size_t i = 0; i < count; ++i) {
            if (samples[i] == 0.0f && biquad.at_rest()) {
                biquad.rest();
                continue;
            }
            samples[i] = biquad.process(samples[i]);
        }
        return;
    }
    constexpr std::size_t kBlock = 32;
    double ratio = static_cast<double>(filter.cutoff_end_hz) / filter.cutoff_hz;
    for (std::size_t begin = 0; begin < count; begin += kBlock) {
        double t = count > 1 ? static_cast<double>(begin) / static_cast<double>(count - 1) : 0.0;
        biquad.set(filter.type, filter.cutoff_hz * std::pow(ratio, t), filter.q, sample_rate);
        std::size_t end = std::min(count, begin + kBlock);
        for (std::size_t i = begin; i < end; ++i) {
            samples[i] = biquad.process(samples[i]);
        }
    }
}

double echo_tail_seconds(const SoundRecipe::Echo& echo) {
    if (!echo.active()) {
        return 0.0;
    }
    int repeats = 1;
    if (echo.feedback > 0.0f) {
        repeats = static_cast<int>(std::ceil(std::log(0.001 / std::max(echo.mix, 0.001f)) / std::log(echo.feedback)));
        repeats = std::clamp(repeats, 1, 64);
    }
    return repeats * echo.delay_seconds;
}

// Adds the echo of samples to themselves; `wet` is scratch space of the same length.
void apply_echo(const SoundRecipe::Echo& echo, std::vector<float>& samples, std::vector<float>& wet, double sample_rate) {
    if (!echo.active()) {
        return;
    }
    std::size_t delay = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(echo.delay_seconds * sample_rate)));
    std::size_t count = samples.size();
    wet.assign(count, 0.0f);
    for (std::size_t i = delay; i < count; ++i) {
        wet[i] = samples[i - delay] + echo.feedback * wet[i - delay];
    }
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] += echo.mix * wet[i];
    }
}

// [SECTION] envelope

// Level while the gate is open, at tau seconds after the note began.
inline float open_level(const SoundRecipe::Envelope& e, double tau) {
    if (tau < e.attack) {
        return static_cast<float>(tau / e.attack);
    }
    tau -= e.attack;
    if (tau < e.decay) {
        double x = 1.0 - tau / e.decay;
        return static_cast<float>(e.sustain + (1.0 - e.sustain) * x * x);
    }
    return e.sustain;
}

inline float envelope_at(const SoundRecipe::Envelope& e, double tau, double gate, float level_at_gate) {
    if (tau < gate) {
        return open_level(e, tau);
    }
    if (e.release <= 0.0f) {
        return 0.0f;
    }
    double x = (tau - gate) / e.release;
    if (x >= 1.0) {
        return 0.0f;
    }
    return static_cast<float>(level_at_gate * (1.0 - x) * (1.0 - x));
}

// [SECTION] notes

// What every note of one render shares.
struct RenderFrame {
    double sample_rate = 44100.0;
    double window_start = 0.0;          // clip time of buffer sample 0 (negative for loops)
    std::int64_t window_start_index = 0; // the same as a sample index
    std::int64_t noise_period = 0;       // the loop length in samples, or 0 for one-shots
    double loop_seconds = 0.0;           // > 0 for loops: rates are rounded to whole periods of it
};

double round_to_loop(double rate_hz, double loop_seconds) {
    if (loop_seconds <= 0.0 || rate_hz <= 0.0) {
        return rate_hz;
    }
    return std::max(1.0, std::round(rate_hz * loop_seconds)) / loop_seconds;
}

// How long a note is heard: its gate and release, but a note whose envelope has decayed to a
// sustain of 0 is silent before that.
double audible_span(const SoundRecipe::Envelope& e, double gate) {
    if (e.sustain <= 0.0f && gate >= static_cast<double>(e.attack) + e.decay) {
        return static_cast<double>(e.attack) + e.decay;
    }
    return gate + e.release;
}

// Envelope, tremolo and pitch bend change slowly, so they are worked out once every kBlock
// samples (0.7 ms at 44.1 kHz); the level is interpolated in between.
constexpr std::size_t kBlock = 32;

// What a note's voices share while they are rendered.
struct NotePlan {
    const SoundRecipe::Layer* layer = nullptr;
    double gate = 0.0;
    float level_at_gate = 0.0f;
    double glide_seconds = 1.0;
    double vibrato_rate = 0.0;
    double tremolo_rate = 0.0;
    bool bends = false;
};

// Envelope x tremolo at tau seconds into the note.
inline float level_at(const NotePlan& plan, const std::array<float, kSineTableSize + 1>& table, double tau) {
    const SoundRecipe::Layer& layer = *plan.layer;
    float level = envelope_at(layer.envelope, tau, plan.gate, plan.level_at_gate);
    if (layer.tremolo.active()) {
        // Starts at full level and dips by `depth` at the bottom of each wobble.
        double p = plan.tremolo_rate * tau + 0.25;
        level *= 1.0f - layer.tremolo.depth * (0.5f - 0.5f * sine_of(table, p - std::floor(p)));
    }
    return level;
}

// Pitch offset in semitones at tau seconds into the note.
inline double bend_at(const NotePlan& plan, const std::array<float, kSineTableSize + 1>& table, double tau) {
    const SoundRecipe::Layer& layer = *plan.layer;
    double semitones = 0.0;
    if (layer.glide.active()) {
        double x = std::min(1.0, std::max(0.0, tau) / plan.glide_seconds);
        semitones += layer.glide.from_semitones + (layer.glide.to_semitones - layer.glide.from_semitones) * x;
    }
    if (layer.vibrato.active()) {
        double p = plan.vibrato_rate * tau;
        semitones += layer.vibrato.depth * sine_of(table, p - std::floor(p));
    }
    return semitones;
}

template <Waveform W>
void add_tone(const NotePlan& plan, float* target, std::size_t count, double tau0, double step, double frequency,
              double phase, float amplitude) {
    const auto& table = sine_table();
    const double sr = 1.0 / step;
    const float duty = plan.layer->duty;
    float level_a = level_at(plan, table, tau0) * amplitude;
    for (std::size_t begin = 0; begin < count; begin += kBlock) {
        const std::size_t n = std::min(kBlock, count - begin);
        const double tau = tau0 + static_cast<double>(begin) * step;
        const float level_b = level_at(plan, table, tau + static_cast<double>(n) * step) * amplitude;
        double inc = frequency / sr;
        if (plan.bends) {
            inc *= std::exp2(bend_at(plan, table, tau + 0.5 * static_cast<double>(n) * step) / 12.0);
        }
        const float slope = (level_b - level_a) / static_cast<float>(n);
        float level = level_a;
        float* out = target + begin;
        for (std::size_t k = 0; k < n; ++k) {
            out[k] += oscillate(W, table, phase, inc, duty) * level;
            level += slope;
            phase += inc;
            if (phase >= 1.0) {
                phase -= std::floor(phase);
            }
        }
        level_a = level_b;
    }
}

void add_noise(const NotePlan& plan, float* target, std::size_t count, double tau0, double step, std::uint32_t seed,
               std::int64_t first_index, std::int64_t period, float amplitude) {
    const auto& table = sine_table();
    std::int64_t index = first_index;
    if (period > 0) {
        index %= period;
        if (index < 0) index += period;
    }
    float level_a = level_at(plan, table, tau0) * amplitude;
    for (std::size_t begin = 0; begin < count; begin += kBlock) {
        const std::size_t n = std::min(kBlock, count - begin);
        const double tau = tau0 + static_cast<double>(begin) * step;
        const float level_b = level_at(plan, table, tau + static_cast<double>(n) * step) * amplitude;
        const float slope = (level_b - level_a) / static_cast<float>(n);
        float level = level_a;
        float* out = target + begin;
        for (std::size_t k = 0; k < n; ++k) {
            out[k] += noise_at(seed, index) * level;
            level += slope;
            if (++index == period) {
                index = 0; // the noise of a loop repeats with it
            }
        }
        level_a = level_b;
    }
}

void render_note(const SoundRecipe::Layer& layer, const SoundRecipe::Note& note, double start_seconds,
                 std::uint32_t seed, const RenderFrame& frame, std::vector<float>& out, std::vector<float>& scratch) {
    const double sr = frame.sample_rate;
    const double span = audible_span(layer.envelope, note.gate_seconds);
    const auto total = static_cast<std::int64_t>(out.size());
    std::int64_t first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil((start_seconds - frame.window_start) * sr)));
    std::int64_t last = std::min<std::int64_t>(total, static_cast<std::int64_t>(std::ceil((start_seconds + span - frame.window_start) * sr)));
    if (first >= last) {
        return;
    }
    const std::size_t count = static_cast<std::size_t>(last - first);
    const bool own_filter = layer.filter.sweeps();
    float* target = out.data() + first;
    if (own_filter) {
        scratch.assign(count, 0.0f);
        target = scratch.data();
    }

    NotePlan plan;
    plan.layer = &layer;
    plan.gate = note.gate_seconds;
    plan.level_at_gate = open_level(layer.envelope, note.gate_seconds);
    plan.glide_seconds = layer.glide.seconds > 0.0f ? layer.glide.seconds : std::max(note.gate_seconds, 1e-3);
    plan.vibrato_rate = round_to_loop(layer.vibrato.rate_hz, frame.loop_seconds);
    plan.tremolo_rate = round_to_loop(layer.tremolo.rate_hz, frame.loop_seconds);
    plan.bends = layer.glide.active() || layer.vibrato.active();
    const double step = 1.0 / sr;
    const double tau0 = frame.window_start + static_cast<double>(first) / sr - start_seconds;

    if (layer.wave == Waveform::Noise) {
        add_noise(plan, target, count, tau0, step, seed, frame.window_start_index + first, frame.noise_period, note.velocity);
    } else {
        const int voices = std::max(1, layer.unison);
        const float amplitude = note.velocity / std::sqrt(static_cast<float>(voices));
        for (float base : note.frequencies_hz) {
            for (int v = 0; v < voices; ++v) {
                double cents = voices > 1 ? layer.detune_cents * (static_cast<double>(v) / (voices - 1) - 0.5) : 0.0;
                double frequency = round_to_loop(base * std::exp2(cents / 1200.0), frame.loop_seconds);
                // Unison voices start out of step with each other so they do not add up to one loud
                // click at the note's start.
                double phase = std::fmod(0.37 * v, 1.0);
                switch (layer.wave) {
                case Waveform::Sine: add_tone<Waveform::Sine>(plan, target, count, tau0, step, frequency, phase, amplitude); break;
                case Waveform::Square: add_tone<Waveform::Square>(plan, target, count, tau0, step, frequency, phase, amplitude); break;
                case Waveform::Saw: add_tone<Waveform::Saw>(plan, target, count, tau0, step, frequency, phase, amplitude); break;
                case Waveform::Triangle: add_tone<Waveform::Triangle>(plan, target, count, tau0, step, frequency, phase, amplitude); break;
                case Waveform::Noise: break;
                }
            }
        }
    }

    if (own_filter) {
        apply_filter(layer.filter, scratch.data(), count, sr);
        float* dest = out.data() + first;
        for (std::size_t k = 0; k < count; ++k) {
            dest[k] += scratch[k];
        }
    }
}

} // namespace

// [SECTION] clip

SoundClip SoundSynth::render(const SoundRecipe& recipe) {
    SoundClip clip;
    clip.sample_rate = recipe.sample_rate;
    clip.loops_seamlessly = recipe.loop;
    const double sr = recipe.sample_rate;

    // How far sound reaches beyond the end of its notes: release plus echo.
    double longest_note = 0.0;
    double natural_end = 0.0;
    double sequence_end = 0.0;
    for (const auto& layer : recipe.layers) {
        double tail = echo_tail_seconds(layer.echo);
        sequence_end = std::max(sequence_end, layer.end_seconds);
        for (const auto& note : layer.notes) {
            double heard = audible_span(layer.envelope, note.gate_seconds) + tail;
            longest_note = std::max(longest_note, heard);
            natural_end = std::max(natural_end, note.start_seconds + heard);
        }
    }
    const double clip_tail = echo_tail_seconds(recipe.echo);
    natural_end += clip_tail;

    RenderFrame frame;
    frame.sample_rate = sr;
    double length = 0.0;
    if (recipe.loop) {
        length = recipe.duration_seconds > 0.0 ? recipe.duration_seconds : sequence_end;
        // Start early enough that everything sounding at the seam has been rendered from its start.
        double lead_in = std::min(length, longest_note + clip_tail + 0.05);
        frame.window_start = -lead_in;
        frame.loop_seconds = length;
    } else {
        length = recipe.duration_seconds > 0.0 ? recipe.duration_seconds : natural_end;
    }
    const auto clip_samples = static_cast<std::int64_t>(std::llround(length * sr));
    if (clip_samples <= 0) {
        return clip;
    }
    const auto lead_samples = static_cast<std::int64_t>(std::llround(-frame.window_start * sr));
    frame.window_start = -static_cast<double>(lead_samples) / sr;
    frame.window_start_index = -lead_samples;
    frame.noise_period = recipe.loop ? clip_samples : 0;
    const auto total = static_cast<std::size_t>(clip_samples + lead_samples);

    std::vector<float> mix(total, 0.0f);
    std::vector<float> layer_buffer(total, 0.0f);
    std::vector<float> scratch;
    for (std::size_t li = 0; li < recipe.layers.size(); ++li) {
        const auto& layer = recipe.layers[li];
        std::fill(layer_buffer.begin(), layer_buffer.end(), 0.0f);
        std::uint32_t seed = mix_bits(recipe.seed + static_cast<std::uint32_t>(li) * 0x9E3779B9u);
        for (const auto& note : layer.notes) {
            if (recipe.loop) {
                if (note.start_seconds >= length) {
                    continue;
                }
                // The same note one loop earlier: what of it rings on past the seam lands at the
                // start of the clip, exactly as it would when the clip plays again.
                render_note(layer, note, note.start_seconds - length, seed, frame, layer_buffer, scratch);
            }
            render_note(layer, note, note.start_seconds, seed, frame, layer_buffer, scratch);
        }
        if (layer.filter.active() && !layer.filter.sweeps()) {
            apply_filter(layer.filter, layer_buffer.data(), total, sr);
        }
        apply_echo(layer.echo, layer_buffer, scratch, sr);
        for (std::size_t i = 0; i < total; ++i) {
            mix[i] += layer_buffer[i] * layer.gain;
        }
    }
    apply_filter(recipe.filter, mix.data(), total, sr);
    apply_echo(recipe.echo, mix, scratch, sr);

    clip.samples.assign(mix.begin() + lead_samples, mix.end());
    if (!recipe.loop) {
        // A one-shot cut short by its duration must not end on a jump.
        std::size_t fade = std::min<std::size_t>(clip.samples.size(), static_cast<std::size_t>(0.003 * sr));
        for (std::size_t i = 0; i < fade; ++i) {
            clip.samples[clip.samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }

    float loudest = 0.0f;
    for (float s : clip.samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    float scale = loudest > 1e-9f ? recipe.peak / loudest : 0.0f;
    for (float& s : clip.samples) {
        s = std::clamp(s * scale, -1.0f, 1.0f);
    }
    return clip;
}

} // namespace engine
