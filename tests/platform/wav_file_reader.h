// Reads back the WAV files the speaker writes and measures the tones in them,
// for tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tavo::testing {

// valid is set only after a data chunk has been read in full; the other fields keep whatever was
// read before a failure.
struct WavFile {
    bool valid = false;
    uint32_t riff_size = 0;
    int format = 0;
    int channels = 0;
    uint32_t sample_rate_hz = 0;
    uint32_t byte_rate = 0;
    int block_align = 0;
    int bits = 0;
    uint32_t data_bytes = 0;
    std::vector<int16_t> samples;
};

// Builds the value from the highest byte down, e.g. bytes 0x44 0xAC with count 2 give 0xAC44,
// which is 44100.
inline uint32_t read_le(const std::vector<uint8_t>& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<size_t>(i)];
    return value;
}

inline WavFile read_wav(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavFile wav;
    // 44 bytes is the smallest header with one fmt and one data chunk; a shorter file or wrong
    // tags return with valid false.
    if (bytes.size() < 44 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF"
        || std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
        return wav;
    wav.riff_size = read_le(bytes, 4, 4);
    size_t at = 12;
    // Walks the chunks in order, skipping any that is neither fmt nor data by its declared size.
    while (at + 8 <= bytes.size()) {
        std::string tag(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4);
        uint32_t size = read_le(bytes, at + 4, 4);
        size_t body = at + 8;
        // The fmt fields are read only if all 16 bytes are present.
        if (tag == "fmt " && body + 16 <= bytes.size()) {
            wav.format = static_cast<int>(read_le(bytes, body, 2));
            wav.channels = static_cast<int>(read_le(bytes, body + 2, 2));
            wav.sample_rate_hz = read_le(bytes, body + 4, 4);
            wav.byte_rate = read_le(bytes, body + 8, 4);
            wav.block_align = static_cast<int>(read_le(bytes, body + 12, 2));
            wav.bits = static_cast<int>(read_le(bytes, body + 14, 2));
        } else if (tag == "data") {
            wav.data_bytes = size;
            // A data chunk longer than the file leaves valid false, though data_bytes is already
            // set.
            if (body + size > bytes.size())
                return wav;
            // An odd trailing byte of the data chunk is ignored.
            for (size_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<int16_t>(read_le(bytes, body + i, 2)));
            wav.valid = true;
            return wav;
        }
        // The next chunk header starts right after this chunk's body.
        at = body + size;
    }
    return wav;
}

struct SampleRun {
    size_t start = 0;
    size_t length = 0;
};

// Stretches of sound: runs of samples separated by at least min_gap zeros (a
// wave sampled by its mean can touch zero at single samples).
inline std::vector<SampleRun> find_tones(const std::vector<int16_t>& samples, size_t min_gap = 64)
{
    std::vector<SampleRun> tones;
    // Starting the count at min_gap lets a sound at sample 0 open a run.
    size_t zeros = min_gap;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0) {
            ++zeros;
            continue;
        }
        if (zeros >= min_gap)
            tones.push_back({ i, 0 });
        // The length reaches the last nonzero sample seen, so zeros after a run are not counted
        // while short gaps inside it are.
        tones.back().length = i + 1 - tones.back().start;
        zeros = 0;
    }
    return tones;
}

// Changes of sign within a run, zeros skipped.
inline int zero_crossings(const std::vector<int16_t>& samples, SampleRun run)
{
    int crossings = 0;
    int last_sign = 0;
    for (size_t i = run.start; i < run.start + run.length; ++i) {
        int sign = samples[i] > 0 ? 1 : samples[i] < 0 ? -1 : 0;
        if (sign == 0)
            continue;
        if (last_sign != 0 && sign != last_sign)
            ++crossings;
        last_sign = sign;
    }
    return crossings;
}

// The pitch of a run from its zero crossings: two per cycle.
inline double measured_pitch_hz(const std::vector<int16_t>& samples, SampleRun run, double rate_hz)
{
    // E.g. 4410 samples at 44100 Hz is 0.1 s; about 200 crossings make 100 cycles, so 1000 Hz.
    return zero_crossings(samples, run) / 2.0 / (static_cast<double>(run.length) / rate_hz);
}

} // namespace tavo::testing
