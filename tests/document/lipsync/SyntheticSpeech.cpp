/*
 * Builds the signal one stretch at a time: the length, kind, vowel, pitches and loudness are drawn
 * first, then the samples are computed one by one until the stretch or the requested count ends.
 * One seeded generator feeds these draws and the noise, so adding, removing or reordering a draw
 * changes the samples that follow.
 */
#include "SyntheticSpeech.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace SyntheticSpeechSignal {

constexpr double kRate = 8000;

// A two-pole resonator at a centre frequency with a bandwidth.
class Resonator
{
public:
    Resonator(double frequency, double bandwidth)
    {
        // The bandwidth sets the pole radius: 80 Hz gives r = exp(-0.0314), about 0.969. A
        // positive bandwidth keeps r below 1, so the ringing dies away.
        double const r = std::exp(-M_PI * bandwidth / kRate);
        m_a1 = 2 * r * std::cos(2 * M_PI * frequency / kRate);
        m_a2 = -r * r;
        m_gain = 1 - r;
    }

    double Step(double x)
    {
        double const y = m_gain * x + m_a1 * m_y1 + m_a2 * m_y2;
        // The older output must be saved before m_y1 is overwritten.
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    double m_a1 = 0;
    double m_a2 = 0;
    double m_gain = 1;
    double m_y1 = 0;
    double m_y2 = 0;
};

} // namespace SyntheticSpeechSignal

std::vector<std::int16_t> SyntheticSpeech(int samples, unsigned int seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> noise(0.0, 1.0);
    static double const kVowels[][3] = {{730, 1090, 2440}, {270, 2290, 3010}, {300, 870, 2240},
                                        {530, 1840, 2480}, {570, 840, 2410},  {440, 1020, 2240}};
    std::vector<std::int16_t> out;
    out.reserve(static_cast<std::size_t>(samples));
    double phase = 0;
    while (static_cast<int>(out.size()) < samples) {
        // Gives 640 to 2400 samples.
        int const length = static_cast<int>(SyntheticSpeechSignal::kRate * (0.08 + 0.22 * unit(random)));
        // Below 0.6 the stretch is voiced, from there to 0.8 it hisses, and above that it is a
        // pause.
        double const choice = unit(random);
        // The remainder keeps the index within 0 to 5 even if a draw came out as exactly 1.
        double const* const vowel = kVowels[static_cast<int>(unit(random) * 6) % 6];
        SyntheticSpeechSignal::Resonator f1(vowel[0], 80), f2(vowel[1], 120), f3(vowel[2], 160), hiss(3200, 900);
        double const pitchStart = 100 + 120 * unit(random);
        double const pitchEnd = 100 + 120 * unit(random);
        double const loudness = 0.3 + 0.7 * unit(random);
        for (int i = 0; i < length && static_cast<int>(out.size()) < samples; ++i) {
            double const t = double(i) / length;
            // Half a sine wave over the stretch, starting at 0, so voiced and hissing sound fades
            // in and out.
            double const envelope = std::sin(M_PI * t) * loudness;
            double value = 0;
            if (choice < 0.6) {
                double const pitch = pitchStart + (pitchEnd - pitchStart) * t;
                phase += pitch / SyntheticSpeechSignal::kRate;
                // The wrap past 1 has to be noticed before the next line removes it. At 100 Hz the
                // phase grows by 0.0125 a sample, a pulse about every 80 samples.
                double const pulse = phase >= 1 ? 1.0 : 0.0;
                phase -= std::floor(phase);
                double const source = 40 * pulse + 0.05 * noise(random);
                value = (f1.Step(source) + 0.6 * f2.Step(source) + 0.3 * f3.Step(source)) * envelope;
            } else if (choice < 0.8) {
                value = 0.4 * hiss.Step(noise(random)) * envelope;
            } else {
                // After the scaling by 12000 this is noise with a deviation of about 24.
                value = 0.002 * noise(random);
            }
            // Clamping comes before the cast, since converting a double outside the 16-bit range
            // is undefined.
            out.push_back(static_cast<std::int16_t>(std::clamp(value * 12000, -32767.0, 32767.0)));
        }
    }
    return out;
}
