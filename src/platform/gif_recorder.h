// Records the screen as an animated GIF on the headless front end's virtual
// clock: it looks at the picture at most fps times a virtual second, keeps a
// frame when the picture changed, gives each frame its virtual time as delay
// and stores only the rectangle that changed. The last picture is held three
// seconds before the animation starts again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gif_writer.h"
#include "platform/platform.h"
#include "platform/virtual_clock.h"

namespace tavo::platform {

// The screen as the viewer shows it: 640 x 350 colour indices and the
// palette they go through.
struct ScreenImage {
    std::vector<uint8_t> pixels;
    Palette palette {};

    bool operator==(const ScreenImage&) const = default;
};

// Fills image with what the screen shows now.
using ScreenImageSource = std::function<void(ScreenImage& image)>;

enum class GifOutcome {
    whole,
    cut_at_size_bound, // a whole GIF of the part before the bound
    not_written,
};

class GifRecorder final : public ClockWatcher {
public:
    static constexpr int kDefaultFps = 10;
    static constexpr int kMaxFps = 50; // viewers show shorter delays as a tenth of a second
    static constexpr uint64_t kDefaultMaxBytes = 50'000'000;
    static constexpr uint64_t kFinalHoldMs = 3000;

    explicit GifRecorder(int fps = kDefaultFps, uint64_t max_bytes = kDefaultMaxBytes);

    void set_source(ScreenImageSource source) { m_source = std::move(source); }
    // Begins an animation in a new file; false when it could not be made.
    bool start(const std::string& host_path, uint64_t now_ms);
    bool recording() const { return m_state != State::idle; }
    // Ends the animation with the final picture, shown from now_ms (or
    // from the next look's time when the last frame is more recent) and held
    // kFinalHoldMs.
    GifOutcome finish(const ScreenImage& final_image, uint64_t now_ms);
    // Ends an animation the program leaves early (Ctrl-Break): the file is
    // a whole GIF of what was recorded.
    void stop();
    // Virtual milliseconds from the start to where a cut animation stops.
    uint64_t cut_after_ms() const { return m_cut_after_ms; }
    uint64_t max_bytes() const { return m_max_bytes; }

    uint64_t next_look_ms() const override;
    void look(uint64_t now_ms) override;

private:
    enum class State { idle, recording, full, failed };

    void capture(ScreenImage& image);
    // The picture on screen at at_ms: taken when it looks different.
    void offer(ScreenImage& image, uint64_t at_ms);
    // The picture shown from at_ms on; the one before it becomes a frame.
    void take(ScreenImage& image, uint64_t at_ms);
    // Writes the waiting picture as a frame shown until until_ms.
    void write_pending(uint64_t until_ms);
    // The box around the pixels whose colour the image changes against
    // what the frames so far leave on screen.
    GifRect changed_rect(const ScreenImage& image) const;
    // The box's pixels, those that keep their colour transparent.
    void fill_frame(const ScreenImage& image, const GifRect& rect);
    bool write(const GifRect& rect, const Palette& palette, int delay_cs);
    uint64_t look_time(uint64_t index) const;
    uint64_t min_gap_ms() const;

    int m_fps;
    uint64_t m_max_bytes;
    ScreenImageSource m_source;
    std::unique_ptr<GifWriter> m_writer;
    State m_state = State::idle;
    uint64_t m_start_ms = 0;
    uint64_t m_look_index = 0;
    // The picture on screen since m_pending_ms, not yet a frame: its delay
    // is known when the next one comes.
    ScreenImage m_pending;
    bool m_has_pending = false;
    uint64_t m_pending_ms = 0;
    // The picture the frames written so far leave on screen: the last one
    // written, since each frame holds every pixel whose colour changed.
    // Palette changes recolour pixels whose indices stay, so pictures in
    // different palettes are compared in colours.
    ScreenImage m_written;
    bool m_has_written = false;
    std::vector<uint8_t> m_frame;
    ScreenImage m_looked;
    // Centiseconds of delay written so far: each frame's delay is the
    // difference of rounded times, so that rounding never adds up.
    uint64_t m_written_cs = 0;
    uint64_t m_cut_after_ms = 0;
};

} // namespace tavo::platform
