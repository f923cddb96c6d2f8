/*
 * Writes a WAV file as a stream. open writes a header with zero sizes. Each tone change first
 * renders the wave at the old tone up to the clock's current sample. finish renders a sounding
 * tone up to now, seeks back and rewrites the header with the real data size. m_ok turns false
 * after any failed write and then stops all further rendering.
 */
#include "platform/wav_speaker.h"

#include <algorithm>
#include <array>

namespace tavo::platform {

namespace {

    constexpr uint32_t kHeaderBytes = 44;
    // The RIFF sizes are 32-bit; stop short of them.
    constexpr uint64_t kMaxSamples = (0xFFFFFFFFull - kHeaderBytes) / 2;

    // Writes the low bytes of value, least significant first, as RIFF requires.
    void put_le(uint8_t* out, uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out[i] = static_cast<uint8_t>(value >> (8 * i));
    }

} // namespace

WavSpeaker::WavSpeaker(Clock& clock)
    : m_clock(clock)
{
}

WavSpeaker::~WavSpeaker()
{
    finish();
}

bool WavSpeaker::open(const std::string& path)
{
    // A file already open is finished first, so each open starts a fresh file.
    finish();
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        return false;
    m_ok = true;
    m_samples_written = 0;
    m_freq_hz = 0;
    m_wave.set_tone(0);
    write_header(0);
    return m_ok;
}

bool WavSpeaker::finish()
{
    // With no file open, answers the outcome of the last file, or false if none was ever opened.
    if (!m_file)
        return m_ok;
    // A silent speaker adds nothing more, so the file ends where the last sound ended.
    if (m_freq_hz != 0)
        render_to(sample_now());
    std::fseek(m_file, 0, SEEK_SET);
    write_header(static_cast<uint32_t>(m_samples_written * 2));
    if (std::fclose(m_file) != 0)
        m_ok = false;
    m_file = nullptr;
    return m_ok;
}

void WavSpeaker::tone_on(int freq_hz)
{
    if (freq_hz <= 0) {
        tone_off();
        return;
    }
    // Without a file the speaker stays silent; the same frequency again is no switch and renders
    // nothing.
    if (!m_file || freq_hz == m_freq_hz)
        return;
    // The samples up to now belong to the old tone, or to silence.
    render_to(sample_now());
    m_freq_hz = freq_hz;
    m_wave.set_tone(freq_hz);
}

void WavSpeaker::tone_off()
{
    // Repeated offs change nothing and must not stretch the file's end.
    if (!m_file || m_freq_hz == 0)
        return;
    render_to(sample_now());
    m_freq_hz = 0;
    m_wave.set_tone(0);
}

uint64_t WavSpeaker::sample_now()
{
    uint64_t us = m_clock.microseconds();
    uint64_t seconds = us / 1000000;
    uint64_t rest_us = us % 1000000;
    // Rounds to the nearest sample; splitting off whole seconds keeps the product small. Example:
    // 1,500,000 us gives 44,100 + (500,000 x 44,100 + 500,000) / 1,000,000 = 66,150.
    return seconds * kSampleRateHz + (rest_us * kSampleRateHz + 500000) / 1000000;
}

void WavSpeaker::render_to(uint64_t sample)
{
    // Capped so that the header's 32-bit sizes stay valid; sound past the cap is dropped.
    if (sample > kMaxSamples)
        sample = kMaxSamples;
    std::array<int16_t, 4096> samples {};
    std::array<uint8_t, samples.size() * 2> bytes {};
    // Renders in blocks of at most 4,096 samples through the fixed buffers above.
    while (m_ok && m_samples_written < sample) {
        size_t count = static_cast<size_t>(std::min<uint64_t>(sample - m_samples_written, samples.size()));
        m_wave.render(std::span(samples.data(), count));
        for (size_t i = 0; i < count; ++i)
            put_le(&bytes[i * 2], static_cast<uint16_t>(samples[i]), 2);
        if (std::fwrite(bytes.data(), 2, count, m_file) != count)
            m_ok = false;
        m_samples_written += count;
    }
}

void WavSpeaker::write_header(uint32_t data_bytes)
{
    std::array<uint8_t, kHeaderBytes> header {};
    auto tag = [&header](size_t at, const char* text) {
        for (size_t i = 0; i < 4; ++i)
            header[at + i] = static_cast<uint8_t>(text[i]);
    };
    tag(0, "RIFF");
    // The RIFF chunk size counts everything after its first eight bytes.
    put_le(&header[4], data_bytes + kHeaderBytes - 8, 4);
    tag(8, "WAVE");
    tag(12, "fmt ");
    put_le(&header[16], 16, 4); // format chunk size
    put_le(&header[20], 1, 2); // PCM
    put_le(&header[22], 1, 2); // mono
    put_le(&header[24], kSampleRateHz, 4);
    put_le(&header[28], kSampleRateHz * 2, 4); // bytes per second
    put_le(&header[32], 2, 2); // bytes per sample frame
    put_le(&header[34], 16, 2); // bits per sample
    tag(36, "data");
    put_le(&header[40], data_bytes, 4);
    if (std::fwrite(header.data(), 1, header.size(), m_file) != header.size())
        m_ok = false;
}

} // namespace tavo::platform
