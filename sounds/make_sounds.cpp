// Writes the three built-in attention sounds: short chimes synthesised from decaying sine
// partials, 16-bit mono PCM at 22050 Hz, each ending in silence.
// Usage: make_sounds <output-directory>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double frequency;  // Hz
    double start;      // seconds
    double length;     // seconds
};

// A bell-like note: a few partials, a soft attack and an exponential decay.
void addNote(std::vector<double>& samples, const Note& note, double volume)
{
    // Times become sample indexes; for example, a start of 0.35 s is sample 7717.
    const int first = int(note.start * kRate);
    const int count = int(note.length * kRate);
    // Each pair is a multiple of the note's frequency and that partial's weight.
    const double partials[][2] = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}, {4.2, 0.05}};
    // A note running past the buffer's end is cut off there.
    for (int i = 0; i < count && first + i < int(samples.size()); ++i) {
        const double t = double(i) / kRate;
        // The envelope rises linearly over the first 8 ms, then decays exponentially; at half the
        // note's length it is e^-2, about 0.14, and at the end e^-4, about 0.02.
        const double envelope = std::min(1.0, t / 0.008) * std::exp(-4.0 * t / note.length);
        double value = 0;
        for (const auto& p : partials)
            value += p[1] * std::sin(2 * kPi * note.frequency * p[0] * t);
        // Overlapping notes add together, so a sum can pass 1; writeWave clips it.
        samples[size_t(first + i)] += volume * envelope * value;
    }
}

void put32(std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }
void put16(std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); }

bool writeWave(const std::string& path, const std::vector<double>& samples)
{
    std::ofstream out(path, std::ios::binary);
    // Two bytes per sample; the RIFF size below adds the 36 header bytes that follow it.
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    // Byte rate is 22050 samples a second times 2 bytes; block alignment is 2 bytes of 16 bits.
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (double s : samples) {
        const double clipped = std::max(-1.0, std::min(1.0, s));
        // Samples are scaled to 32000, short of the 16-bit maximum, and the signed value is
        // written through its unsigned bit pattern.
        put16(out, uint16_t(int16_t(std::lround(clipped * 32000))));
    }
    return bool(out);
}

bool makeSound(const std::string& path, const std::vector<Note>& notes, double seconds)
{
    // The buffer length fixes the duration; 1.4 s gives 30870 samples.
    std::vector<double> samples(size_t(seconds * kRate), 0.0);
    for (const Note& note : notes)
        addNote(samples, note, 0.3);
    return writeWave(path, samples);  // the last 0.25 s of every sound is silence
}

}  // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means wrong usage, and 1 means a file could not be written.
    if (argc != 2) {
        std::cerr << "usage: make_sounds <output-directory>\n";
        return 2;
    }
    const std::string dir = argv[1];
    // In AttentionM the second note ends at 0.35 + 0.8 = 1.15 s of 1.4 s; the && chain stops at
    // the first file that fails.
    const bool ok = makeSound(dir + "/AttentionM.wav", {{784, 0.0, 0.6}, {587, 0.35, 0.8}}, 1.4) &&
                    makeSound(dir + "/AttentionF.wav",
                              {{1047, 0.0, 0.4}, {1319, 0.2, 0.4}, {1568, 0.4, 0.7}}, 1.35) &&
                    makeSound(dir + "/Solfami.wav",
                              {{784, 0.0, 0.45}, {698, 0.4, 0.45}, {659, 0.8, 0.7}}, 1.75);
    if (!ok)
        std::cerr << "make_sounds: cannot write into " << dir << "\n";
    return ok ? 0 : 1;
}
