// Writes the program's short signal sounds as 16-bit mono PCM WAV files, at build time.
//   wavgen ok <out.wav>   a soft rising two-note chime
//   wavgen err <out.wav>  a short low two-tone buzz
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note
{
    double start;     // seconds
    double length;    // seconds
    double frequency; // Hz
    double level;     // peak amplitude, 0..1 of full scale
    double attack;    // seconds
    double release;   // seconds
};

// Attack-sustain-release envelope with a gentle exponential fall after the attack.
double envelope(double t, const Note &note, double fall)
{
    if (t < 0.0 || t >= note.length)
        return 0.0;
    double value = std::exp(-fall * t);
    if (t < note.attack)
        value *= std::sin(0.5 * kPi * t / note.attack);
    const double untilEnd = note.length - t;
    if (untilEnd < note.release)
        value *= std::sin(0.5 * kPi * untilEnd / note.release);
    return value;
}

std::vector<double> chime()
{
    const Note notes[] = {
        {0.00, 0.20, 880.0, 0.50, 0.008, 0.06},
        {0.12, 0.23, 1320.0, 0.45, 0.008, 0.10},
    };
    std::vector<double> out(static_cast<std::size_t>(0.35 * kSampleRate), 0.0);
    for (const Note &note : notes) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate - note.start;
            const double env = envelope(t, note, 9.0);
            if (env == 0.0)
                continue;
            const double phase = 2.0 * kPi * note.frequency * t;
            // A bell-like tone: the fundamental with a quiet octave above it.
            out[i] += note.level * env * (0.85 * std::sin(phase) + 0.15 * std::sin(2.0 * phase));
        }
    }
    return out;
}

std::vector<double> buzz()
{
    const Note notes[] = {
        {0.00, 0.19, 300.0, 0.55, 0.010, 0.03},
        {0.20, 0.20, 220.0, 0.55, 0.010, 0.06},
    };
    std::vector<double> out(static_cast<std::size_t>(0.40 * kSampleRate), 0.0);
    for (const Note &note : notes) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate - note.start;
            const double env = envelope(t, note, 2.0);
            if (env == 0.0)
                continue;
            const double phase = 2.0 * kPi * note.frequency * t;
            // The first odd harmonics of a square wave, rolled off so that it stays soft.
            const double wave = std::sin(phase) + std::sin(3.0 * phase) / 5.0 + std::sin(5.0 * phase) / 14.0;
            out[i] += note.level * env * wave;
        }
    }
    return out;
}

void putLe(std::string &bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool writeWav(const char *path, const std::vector<double> &samples)
{
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataSize);
    bytes += "RIFF";
    putLe(bytes, 36 + dataSize, 4);
    bytes += "WAVE";
    bytes += "fmt ";
    putLe(bytes, 16, 4);              // chunk size
    putLe(bytes, 1, 2);               // PCM
    putLe(bytes, 1, 2);               // mono
    putLe(bytes, kSampleRate, 4);     // sample rate
    putLe(bytes, kSampleRate * 2, 4); // byte rate
    putLe(bytes, 2, 2);               // block align
    putLe(bytes, 16, 2);              // bits per sample
    bytes += "data";
    putLe(bytes, dataSize, 4);
    for (double sample : samples) {
        const double clipped = std::clamp(sample, -1.0, 1.0);
        const auto value = static_cast<std::int16_t>(std::lround(clipped * 32767.0));
        putLe(bytes, static_cast<std::uint16_t>(value), 2);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3 || (std::strcmp(argv[1], "ok") != 0 && std::strcmp(argv[1], "err") != 0)) {
        std::fprintf(stderr, "usage: wavgen ok|err output.wav\n");
        return 2;
    }
    const std::vector<double> samples = std::strcmp(argv[1], "ok") == 0 ? chime() : buzz();
    if (!writeWav(argv[2], samples)) {
        std::fprintf(stderr, "wavgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
