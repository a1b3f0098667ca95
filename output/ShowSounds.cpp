/*
 * Builds each sound as a list of notes, mixes them in a buffer of doubles and only then scales the
 * result to 16-bit samples. Notes may overlap, so their sum is levelled as a whole by its loudest
 * point.
 */
#include "output/ShowSounds.h"

#include <algorithm>
#include <cmath>

#include "show/ShowEngine.h"

namespace tessaro {
namespace {

struct Note {
    double start;      // seconds
    double frequency;  // Hz
    double length;     // seconds until it has died away
};

// A struck bar: the fundamental with two softer overtones, a short attack and an exponential
// decay, added into `out`.
void Strike(std::vector<double>& out, int rate, const Note& n) {
    const int first = static_cast<int>(n.start * rate);
    const int count = static_cast<int>(n.length * rate);
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double attack = std::min(t / 0.004, 1.0);
        // The exponent reaches -4.5 when t equals n.length, where about 1% of the level is left,
        // so cutting the note off there makes no audible click.
        const double decay = std::exp(-4.5 * t / n.length);
        const double w = 2.0 * M_PI * n.frequency * t;
        out[static_cast<std::size_t>(first + i)] +=
            attack * decay * (std::sin(w) + 0.35 * std::sin(2.0 * w) * std::exp(-3.0 * t) + 0.12 * std::sin(3.01 * w));
    }
}

std::vector<std::int16_t> Render(const std::vector<Note>& notes, int rate) {
    double end = 0.0;
    for (const Note& n : notes) end = std::max(end, n.start + n.length);
    // The extra sample keeps the buffer from being empty. The bell ends at 0.45 + 1.3 = 1.75 s,
    // which at 22050 Hz gives 38587 + 1 samples.
    std::vector<double> mix(static_cast<std::size_t>(end * rate) + 1, 0.0);
    for (const Note& n : notes) Strike(mix, rate, n);
    // Starting above zero avoids a division by zero below when the mix is silent.
    double peak = 1e-9;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    std::vector<std::int16_t> samples(mix.size());
    // A comfortable level, well below full scale.
    const double gain = 0.45 * 32767.0 / peak;
    for (std::size_t i = 0; i < mix.size(); ++i) samples[i] = static_cast<std::int16_t>(std::lround(mix[i] * gain));
    return samples;
}

}  // namespace

std::vector<std::int16_t> MakeShowSound(int sound, int sampleRate) {
    if (sampleRate < 8000 || sampleRate > 192000) return {};
    switch (sound) {
        case show::kSoundBell: return Render({{0.0, 659.26, 0.9}, {0.45, 523.25, 1.3}}, sampleRate);
        case show::kSoundNotice:
            return Render({{0.0, 523.25, 0.8}, {0.3, 659.26, 0.8}, {0.6, 783.99, 0.8}, {0.9, 1046.5, 1.6}}, sampleRate);
        default: return {};
    }
}

}  // namespace tessaro
