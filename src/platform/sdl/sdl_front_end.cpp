#include "platform/sdl/sdl_front_end.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/sdl/sdl_keymap.h"

namespace tavo::platform {

namespace {

    // The EGA default palette, which text mode always uses.
    constexpr Palette kTextPalette { 0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63 };
    constexpr int kInitialWidth = 960;
    constexpr int kInitialHeight = 720;

    // The OpenGL driver that the renderer loaded (Mesa's, for instance) is
    // unloaded again at SDL_Quit with memory still hanging from its data,
    // which the leak checker then reports as lost. A reference held for the
    // rest of the process keeps the driver, and that memory, in place.
    void hold_graphics_drivers()
    {
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void*) {
                const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
                if (path.find("_dri.so") != std::string_view::npos
                    || path.find("libgallium") != std::string_view::npos)
                    dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD); // never closed
                return 0;
            },
            nullptr);
    }

    // Alt+Enter switches full screen, as in the desktop's emulator windows;
    // it is no key of the scene's (F11, the other such key, stays one).
    bool is_full_screen_toggle(const SDL_KeyboardEvent& key)
    {
        return (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER)
            && (key.keysym.mod & KMOD_ALT);
    }

} // namespace

std::unique_ptr<SdlFrontEnd> SdlFrontEnd::open(TextPainter& text_painter, std::string* failure)
{
    auto fail = [failure](std::string why) {
        if (failure)
            *failure = std::move(why);
        return nullptr;
    };
    // Ctrl-Break arrives as SIGINT/SIGTERM through PosixProcess, not as a
    // quit event of SDL's own handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    PosixProcess::block_break_signals();
    if (auto why = why_no_desktop())
        return fail(std::move(*why));
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return fail(SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("TAVO", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
        kInitialWidth, kInitialHeight, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::string why = SDL_GetError();
        SDL_Quit();
        return fail(why);
    }
    // The window's own surface rather than a renderer: a frame then costs
    // only the pixels that changed, where a renderer would draw and hand
    // over the whole window each time (in software, on a virtual display).
    // The driver's own frame buffer, not one SDL would emulate with OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_Quit();
        return fail(why);
    }
    return std::unique_ptr<SdlFrontEnd>(new SdlFrontEnd(window, text_painter));
}

SdlFrontEnd::SdlFrontEnd(SDL_Window* window, TextPainter& text_painter)
    : m_window(window)
    , m_text_painter(text_painter)
    , m_text_pixels(static_cast<size_t>(kScreenWidth * kScreenHeight), 0)
    , m_live(static_cast<size_t>(kScreenWidth * kScreenHeight), 0)
    , m_live_palette(kTextPalette)
    , m_view(static_cast<size_t>(kScreenWidth * kScreenHeight), 0)
    , m_speaker(*this)
    , m_services { *this, *this, *this, m_speaker, *this, m_files, m_launcher, m_environment, m_console,
        m_process }
{
    SDL_ShowCursor(SDL_DISABLE);
    // Only these drivers can sleep until an event comes.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    m_event_wait = name == "x11" || name == "wayland";
    repaint();
    hold_graphics_drivers();
}

SdlFrontEnd::~SdlFrontEnd()
{
    SDL_DestroyWindow(m_window);
    SDL_Quit();
}

void SdlFrontEnd::map_to_screen(int wx, int wy, int& x, int& y) const
{
    // Mouse events come in window coordinates, which may differ from the
    // surface's pixels on high-density displays.
    int win_w = 1;
    int win_h = 1;
    SDL_GetWindowSize(m_window, &win_w, &win_h);
    const SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    const int out_w = surface ? surface->w : win_w;
    const int out_h = surface ? surface->h : win_h;
    const SDL_Rect rect = WindowPicture::picture_rect(out_w, out_h);
    const int px = win_w > 0 ? wx * out_w / win_w : wx;
    const int py = win_h > 0 ? wy * out_h / win_h : wy;
    x = rect.w > 0 ? (px - rect.x) * kScreenWidth / rect.w : 0;
    y = rect.h > 0 ? (py - rect.y) * kScreenHeight / rect.h : 0;
    x = std::clamp(x, 0, kScreenWidth - 1);
    y = std::clamp(y, 0, kScreenHeight - 1);
}

void SdlFrontEnd::repaint()
{
    // A resized window gets a new surface here.
    m_picture.repaint(SDL_GetWindowSurface(m_window));
    SDL_UpdateWindowSurface(m_window);
}

void SdlFrontEnd::handle(const SDL_Event& event)
{
    if (handle_scrollback(event))
        return;
    switch (event.type) {
    case SDL_QUIT:
        m_process.request_break();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            m_process.request_break();
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED
            || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            repaint();
        break;
    case SDL_KEYDOWN:
        if (is_full_screen_toggle(event.key)) {
            if (!event.key.repeat)
                toggle_full_screen();
        } else if (const int code = bios_key_code(event.key.keysym.sym, event.key.keysym.mod); code != 0) {
            m_keys.push_back(code);
        }
        break;
    case SDL_MOUSEMOTION:
        map_to_screen(event.motion.x, event.motion.y, m_mouse.x, m_mouse.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = event.button.button == SDL_BUTTON_LEFT ? 0
            : event.button.button == SDL_BUTTON_RIGHT             ? 1
                                                                  : -1;
        if (button < 0)
            break;
        map_to_screen(event.button.x, event.button.y, m_mouse.x, m_mouse.y);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            m_mouse.buttons |= 1 << button;
            ++m_presses[static_cast<size_t>(button)];
        } else {
            m_mouse.buttons &= ~(1 << button);
            ++m_releases[static_cast<size_t>(button)];
        }
        break;
    }
    default:
        break;
    }
}

void SdlFrontEnd::toggle_full_screen()
{
    const bool full = SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    repaint();
}

void SdlFrontEnd::pump_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event);
}

void SdlFrontEnd::idle(int max_ms)
{
    // The viewer asks for what its next timer leaves (at most a BIOS tick
    // when idle); the cap keeps a Ctrl-Break, which no event announces, seen
    // within a tenth of a second.
    const int slice_ms = std::clamp(max_ms, 1, 100);
    if (!m_event_wait) {
        // SDL waits on such drivers by polling every millisecond, which
        // costs an idle window real processor time: sleep the slice.
        SDL_Delay(static_cast<Uint32>(slice_ms));
        pump_events();
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, slice_ms))
        handle(event);
    pump_events();
}

bool SdlFrontEnd::key_waiting()
{
    pump_events();
    return !m_keys.empty();
}

int SdlFrontEnd::read_key()
{
    pump_events();
    if (m_keys.empty())
        return 0;
    const int code = m_keys.front();
    m_keys.pop_front();
    return code;
}

int SdlFrontEnd::reset()
{
    m_presses = {};
    m_releases = {};
    m_pointer_shown = false;
    SDL_ShowCursor(SDL_DISABLE);
    return 2;
}

void SdlFrontEnd::show()
{
    m_pointer_shown = true;
    SDL_ShowCursor(SDL_ENABLE);
}

void SdlFrontEnd::hide()
{
    m_pointer_shown = false;
    SDL_ShowCursor(SDL_DISABLE);
}

void SdlFrontEnd::set_position(int x, int y)
{
    m_mouse.x = std::clamp(x, 0, kScreenWidth - 1);
    m_mouse.y = std::clamp(y, 0, kScreenHeight - 1);
}

MouseState SdlFrontEnd::read()
{
    pump_events();
    return m_mouse;
}

int SdlFrontEnd::press_count(int button)
{
    pump_events();
    return button == 0 || button == 1 ? std::exchange(m_presses[static_cast<size_t>(button)], 0) : 0;
}

int SdlFrontEnd::release_count(int button)
{
    pump_events();
    return button == 0 || button == 1 ? std::exchange(m_releases[static_cast<size_t>(button)], 0) : 0;
}

void SdlFrontEnd::show_graphics(GraphicsPixels pixels, const Palette& palette)
{
    if (pixels.size() < m_live.size())
        return;
    std::copy(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(m_live.size()), m_live.begin());
    m_live_palette = palette;
    if (m_scrollback_view.scrolled()) {
        show_view();
        return;
    }
    paint(pixels, palette);
}

void SdlFrontEnd::paint(GraphicsPixels pixels, const Palette& palette)
{
    const SDL_Rect changed = m_picture.update(SDL_GetWindowSurface(m_window), pixels, palette);
    if (changed.w > 0 && changed.h > 0)
        SDL_UpdateWindowSurfaceRects(m_window, &changed, 1);
}

void SdlFrontEnd::show_text(TextCells cells, bool blink_phase_on)
{
    m_text_painter.paint(cells, blink_phase_on, m_text_pixels);
    show_graphics(m_text_pixels, kTextPalette);
}

void SdlFrontEnd::set_title(const std::string& file_name)
{
    const std::string title = file_name.empty() ? "TAVO" : "TAVO - " + file_name;
    SDL_SetWindowTitle(m_window, title.c_str());
}

} // namespace tavo::platform

// Sanitizer builds: D-Bus, which SDL starts for the desktop's services,
// loses a read buffer when no session bus is running and its autolaunch
// fails; the leak is the library's own.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
