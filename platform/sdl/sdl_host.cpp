// The window host: shows the machine's frames in a resizable SDL2 window at
// 4:3, turns host keys and mouse into PC scan codes, BIOS words and mouse
// driver input, and plays the speaker as a square wave. Built as a module
// that window_loader.cpp opens, so that headless runs never load SDL.

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "pc/dosstate.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/window_host.h"

namespace pc::sdl {

namespace {

// Also the longest single sleep in pump and wait_us, so a waiting program still gets its window
// refreshed at this pace.
constexpr uint32_t kPresentMs = 16; // at most about 60 frames a second
constexpr int kSampleRate = 44100;

// Set 1 make code of an SDL scancode, 0 for keys the PC keyboard lacks.
uint8_t pc_scancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        // Make codes follow the key's place on the keyboard rows, not the alphabet (Q is 10h, A is
        // 1Eh), so letters need a table in SDL's A to Z order.
        static constexpr uint8_t letters[26] = {
            0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
            0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        return letters[s - SDL_SCANCODE_A];
    }
    // SDL puts 0 after 9, as the PC does, so 1 gives 02h and 0 gives 02h + 9 = 0Bh.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0)
        return static_cast<uint8_t>(0x02 + (s - SDL_SCANCODE_1));
    // F1 to F10 run from 3Bh to 44h without a gap. F11 and F12 lie apart at 57h and 58h and are in
    // the switch.
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F10)
        return static_cast<uint8_t>(0x3B + (s - SDL_SCANCODE_F1));
    switch (s) {
    case SDL_SCANCODE_RETURN:
        return 0x1C;
    case SDL_SCANCODE_ESCAPE:
        return 0x01;
    case SDL_SCANCODE_BACKSPACE:
        return 0x0E;
    case SDL_SCANCODE_TAB:
        return 0x0F;
    case SDL_SCANCODE_SPACE:
        return 0x39;
    case SDL_SCANCODE_MINUS:
        return 0x0C;
    case SDL_SCANCODE_EQUALS:
        return 0x0D;
    case SDL_SCANCODE_LEFTBRACKET:
        return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET:
        return 0x1B;
    case SDL_SCANCODE_BACKSLASH:
        return 0x2B;
    case SDL_SCANCODE_SEMICOLON:
        return 0x27;
    case SDL_SCANCODE_APOSTROPHE:
        return 0x28;
    case SDL_SCANCODE_GRAVE:
        return 0x29;
    case SDL_SCANCODE_COMMA:
        return 0x33;
    case SDL_SCANCODE_PERIOD:
        return 0x34;
    case SDL_SCANCODE_SLASH:
        return 0x35;
    case SDL_SCANCODE_F11:
        return 0x57;
    case SDL_SCANCODE_F12:
        return 0x58;
    // The separate editing and arrow keys give the same codes as their keypad twins. Whether a
    // keypad key means a digit is settled in key_down, not here.
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_KP_0:
        return 0x52;
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_KP_PERIOD:
        return 0x53;
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_KP_7:
        return 0x47;
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_KP_1:
        return 0x4F;
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_KP_9:
        return 0x49;
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_KP_3:
        return 0x51;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_KP_8:
        return 0x48;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_KP_2:
        return 0x50;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_KP_4:
        return 0x4B;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_KP_6:
        return 0x4D;
    case SDL_SCANCODE_KP_5:
        return 0x4C;
    case SDL_SCANCODE_KP_MULTIPLY:
        return 0x37;
    case SDL_SCANCODE_KP_MINUS:
        return 0x4A;
    case SDL_SCANCODE_KP_PLUS:
        return 0x4E;
    case SDL_SCANCODE_KP_DIVIDE:
        return 0x35;
    case SDL_SCANCODE_KP_ENTER:
        return 0x1C;
    default:
        return 0;
    }
}

// The digit of a keypad key, -1 for other keys.
int keypad_digit(SDL_Scancode s) {
    // SDL numbers the keypad 1 to 9 and then 0, so 0 does not fit the range below.
    if (s == SDL_SCANCODE_KP_0) return 0;
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return 1 + (s - SDL_SCANCODE_KP_1);
    return -1;
}

// BIOS shift-state byte 0040:0017 from the host's modifier state.
uint8_t shift_flags_of(SDL_Keymod mod) {
    // Left Shift with Caps Lock on, for example, gives 02h | 40h = 42h. Ctrl and Alt count from
    // either side of the keyboard.
    uint8_t f = 0;
    if (mod & KMOD_RSHIFT) f |= 0x01;
    if (mod & KMOD_LSHIFT) f |= 0x02;
    if (mod & KMOD_CTRL) f |= 0x04;
    if (mod & KMOD_ALT) f |= 0x08;
    if (mod & KMOD_NUM) f |= 0x20;
    if (mod & KMOD_CAPS) f |= 0x40;
    return f;
}

struct SdlHost : Host {
    const WindowServices& svc; // the machine's functions, from the program
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // Size of the frame the texture was made for. present compares it with the current mode, and
    // mouse_to_frame scales by it.
    int tex_w = 0, tex_h = 0;
    // Where the frame lies in the window, set by present and needed by mouse_to_frame. It is empty
    // until the first frame is shown.
    SDL_Rect dest{};
    VgaShown shown;           // what the texture holds
    MouseShown pointer_shown; // and the pointer drawn over it
    // SDL_GetTicks value of the last present. Differences are taken unsigned, so they stay right
    // when the counter wraps.
    uint32_t last_present = 0;
    SDL_AudioDeviceID audio = 0;
    // Atomic because tone stores it on the program's thread while the audio thread reads it.
    std::atomic<uint32_t> hz{0};
    // Place within the current wave cycle, 0 to below 1. It is kept between audio buffers so that
    // the wave runs on without a jump at their borders.
    double phase = 0;
    int alt_value = -1; // Alt+keypad entry being typed, -1 none
    // Set once by shut_down, which leaves the SDL pointers as they are; methods must test this
    // before using them.
    bool closed = false;

    explicit SdlHost(const WindowServices& s) : svc(s) {}
    ~SdlHost() override { shut_down(); }
    bool open(Machine& m);
    void open_audio();
    void input_poll(Machine& m, bool blocking) override;
    void frame_ready(Machine& m) override;
    void wait_us(Machine& m, uint64_t us) override;
    void tone(Machine&, uint32_t f) override { hz.store(f); }
    void at_exit(Machine& m, int) override;

    void shut_down();
    void present(Machine& m);
    void pump(Machine& m, bool wait);
    void handle(Machine& m, const SDL_Event& e);
    void key_down(Machine& m, const SDL_KeyboardEvent& k);
    void key_up(Machine& m, const SDL_KeyboardEvent& k);
    void mouse_to_frame(Machine& m, int wx, int wy);
    static void audio_fill(void* self, Uint8* stream, int len);
};

// The program's file name, without its folder, for the window's title.
std::string program_name(const Machine& m) {
    const std::string& p = m.rec.program;
    const size_t slash = p.rfind('/');
    const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    return name.empty() ? "vpc" : name;
}

constexpr std::array<const char*, 3> kDisplaySettings = {"SDL_VIDEODRIVER", "DISPLAY",
                                                         "WAYLAND_DISPLAY"};

// The value of an environment setting, or nullptr when unset or empty.
const char* setting(const char* name) {
    const char* s = std::getenv(name);
    return s && *s ? s : nullptr;
}

// The video drivers for the displays the environment names: the drivers
// SDL_VIDEODRIVER asks for, else X for DISPLAY and Wayland for
// WAYLAND_DISPLAY ("" when none is named). SDL left to itself falls back to
// its off-screen driver when no display opens, and a program would then run
// unseen.
std::string display_drivers() {
    if (const char* d = setting("SDL_VIDEODRIVER")) return d;
    std::string drivers; // in SDL's own order of preference
    if (setting("DISPLAY")) drivers = "x11";
    if (setting("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

// The display settings that are named, as "DISPLAY=:1, ..." for a message.
std::string named_displays() {
    std::string out;
    for (const char* name : kDisplaySettings)
        if (const char* v = setting(name))
            out += (out.empty() ? "" : ", ") + std::string(name) + "=" + v;
    return out;
}

bool SdlHost::open(Machine& m) {
    const std::string drivers = display_drivers();
    if (drivers.empty()) {
        std::fprintf(stderr, "vpc: no display could be opened (DISPLAY is not set); "
                             "run headless with VPC_HOST=headless\n");
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "vpc: no display could be opened (%s): %s\n", named_displays().c_str(),
                     SDL_GetError());
        return false;
    }
    const std::string title = program_name(m);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                              720, SDL_WINDOW_RESIZABLE);
    if (window) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!window || !renderer) {
        std::fprintf(stderr, "vpc: cannot open the window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_ShowCursor(SDL_DISABLE); // the machine draws its own pointer
    open_audio();
    m.kbd.shift_flags = shift_flags_of(SDL_GetModState());
    present(m);
    return true;
}

// The speaker's sound device. The audio drivers SDL tries write their own
// complaints to stderr when there is no device: those are kept back, and
// one line says that the speaker stays silent.
void SdlHost::open_audio() {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = &SdlHost::audio_fill;
        want.userdata = this;
        audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (null >= 0) close(null);
    if (audio)
        SDL_PauseAudioDevice(audio, 0);
    else
        std::fprintf(stderr, "vpc: no sound device, the speaker stays silent\n");
}

void SdlHost::audio_fill(void* self, Uint8* stream, int len) {
    auto* h = static_cast<SdlHost*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    // Read once per buffer, so a new tone starts with the next buffer, up to 1024 samples or about
    // 23 ms later.
    const uint32_t f = h->hz.load();
    for (int i = 0; i < len / 2; ++i) {
        // The upper limit also keeps the phase step below 1, so a single subtraction below is
        // enough to wrap it.
        if (f == 0 || f > 20000) {
            out[i] = 0;
            continue;
        }
        // At 441 Hz each sample adds 0.01, so a cycle takes 100 samples, half of them high and
        // half low.
        h->phase += static_cast<double>(f) / kSampleRate;
        if (h->phase >= 1.0) h->phase -= 1.0;
        out[i] = h->phase < 0.5 ? 4000 : -4000;
    }
}

void SdlHost::shut_down() {
    if (closed) return;
    closed = true;
    // Audio goes first, because its callback uses this object until the device is closed. Then
    // each SDL object goes before the one it was made from.
    if (audio) SDL_CloseAudioDevice(audio);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}

void SdlHost::at_exit(Machine& m, int) {
    hz.store(0);
    shut_down();
    if (!m.config.record.empty()) svc.write_records(m.rec, m.config.record);
}

void SdlHost::present(Machine& m) {
    if (closed) return;
    const int fw = m.vga.geom.width, fh = m.vga.geom.height;
    if (fw <= 0 || fh <= 0) return;
    if (!texture || tex_w != fw || tex_h != fh) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                    fw, fh);
        tex_w = fw;
        tex_h = fh;
        shown.valid = false;
    }
    if (!texture) return;
    // Render straight into the texture, and only when the picture can differ.
    const MouseShown pointer = svc.mouse_shown(m);
    const bool pointer_moved = pointer != pointer_shown;
    if (svc.vga_changed_since(m.vga, shown) || pointer_moved) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
            shown.valid = false;
            return;
        }
        const FrameView view{static_cast<uint32_t*>(pixels), fw, fh, pitch / 4};
        svc.vga_render_into(m.vga, view);
        svc.mouse_overlay(m, view);
        SDL_UnlockTexture(texture);
        pointer_shown = pointer;
    }
    int ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer, &ww, &wh);
    // The largest 4:3 box that fits, centred.
    int w = ww, h = ww * 3 / 4;
    if (h > wh) {
        h = wh;
        w = wh * 4 / 3;
    }
    dest = SDL_Rect{(ww - w) / 2, (wh - h) / 2, w, h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &dest);
    SDL_RenderPresent(renderer);
    last_present = SDL_GetTicks();
}

// A program may cause this call far more often than frames can be shown, so calls within
// kPresentMs of the last present return at once.
void SdlHost::frame_ready(Machine& m) {
    if (SDL_GetTicks() - last_present >= kPresentMs) {
        pump(m, false);
        present(m);
    }
}

void SdlHost::input_poll(Machine& m, bool blocking) {
    pump(m, blocking && svc.kbd_empty(m));
}

void SdlHost::pump(Machine& m, bool wait) {
    if (closed) return;
    SDL_Event e;
    if (wait) {
        // Shown before sleeping, so that the program's latest output is visible while it waits for
        // a key. The sleep ends after one event or kPresentMs, whether or not a key came.
        present(m);
        if (SDL_WaitEventTimeout(&e, static_cast<int>(kPresentMs))) handle(m, e);
    }
    while (!closed && SDL_PollEvent(&e)) handle(m, e);
    if (SDL_GetTicks() - last_present >= kPresentMs) present(m);
}

// Host time passes: events are handled and frames shown meanwhile.
void SdlHost::wait_us(Machine& m, uint64_t us) {
    using namespace std::chrono;
    const auto end = steady_clock::now() + microseconds(us);
    for (;;) {
        // Comes before the time check, so even a wait of 0 handles the events that have arrived.
        pump(m, false);
        const auto left = end - steady_clock::now();
        if (left <= steady_clock::duration::zero() || closed) break;
        if (left > milliseconds(2)) {
            // Stops about 1 ms early because event waits can overrun: with 10.5 ms left it waits 9
            // ms, with 40 ms left the cap of 16. Above 2 ms the result is at least 1.
            const auto ms = duration_cast<milliseconds>(left).count() - 1;
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min<long long>(ms, kPresentMs))))
                handle(m, e);
        } else {
            std::this_thread::sleep_for(left);
        }
    }
}

void SdlHost::mouse_to_frame(Machine& m, int wx, int wy) {
    if (dest.w <= 0 || dest.h <= 0 || tex_w <= 0 || tex_h <= 0) return;
    const int px = std::clamp((wx - dest.x) * tex_w / dest.w, 0, tex_w - 1);
    const int py = std::clamp((wy - dest.y) * tex_h / dest.h, 0, tex_h - 1);
    svc.mouse_move_pixels(m, px, py);
}

void SdlHost::handle(Machine& m, const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        svc.exit(0);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) svc.exit(0);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            present(m);
        break;
    case SDL_KEYDOWN:
        key_down(m, e.key);
        break;
    case SDL_KEYUP:
        key_up(m, e.key);
        break;
    case SDL_MOUSEMOTION:
        mouse_to_frame(m, e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mouse_to_frame(m, e.button.x, e.button.y);
        if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT)
            svc.mouse_button(m, e.button.button == SDL_BUTTON_LEFT ? 0 : 1,
                             e.type == SDL_MOUSEBUTTONDOWN);
        break;
    default:
        break;
    }
}

void SdlHost::key_down(Machine& m, const SDL_KeyboardEvent& k) {
    const SDL_Keymod mod = static_cast<SDL_Keymod>(k.keysym.mod);
    m.kbd.shift_flags = shift_flags_of(mod);
    const SDL_Scancode s = k.keysym.scancode;
    if ((s == SDL_SCANCODE_PAUSE || s == SDL_SCANCODE_SCROLLLOCK) && (mod & KMOD_CTRL)) {
        svc.ctrl_break(m);
        return;
    }
    const int digit = keypad_digit(s);
    if ((mod & KMOD_ALT) && digit >= 0) { // Alt+keypad entry: the byte comes on Alt's release
        alt_value = ((alt_value < 0 ? 0 : alt_value) * 10 + digit) & 0xFF;
        return;
    }
    const uint8_t scan = pc_scancode(s);
    if (scan == 0) return;
    const bool keypad = s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_PERIOD;
    if (keypad && (mod & KMOD_NUM) && !(mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT)) &&
        (digit >= 0 || s == SDL_SCANCODE_KP_PERIOD)) {
        const char c = digit >= 0 ? static_cast<char>('0' + digit) : '.';
        svc.kbd_push(m, static_cast<uint16_t>(scan << 8 | static_cast<uint8_t>(c)));
        return;
    }
    uint8_t mods = mod_none;
    if (mod & KMOD_SHIFT) mods |= mod_shift;
    if (mod & KMOD_CTRL) mods |= mod_ctrl;
    if (mod & KMOD_ALT) mods |= mod_alt;
    uint16_t word = 0;
    if (auto w = svc.bios_key_word(scan, mods))
        word = *w;
    else
        return;
    // Caps Lock turns letters to the other case, as the BIOS does.
    const uint8_t ascii = word & 0xFF;
    if ((mod & KMOD_CAPS) && std::isalpha(ascii) && !(mods & (mod_ctrl | mod_alt)))
        word = static_cast<uint16_t>((word & 0xFF00) | (ascii ^ 0x20));
    svc.kbd_push(m, word);
}

void SdlHost::key_up(Machine& m, const SDL_KeyboardEvent& k) {
    const SDL_Keymod mod = static_cast<SDL_Keymod>(k.keysym.mod);
    m.kbd.shift_flags = shift_flags_of(mod);
    const SDL_Scancode s = k.keysym.scancode;
    if ((s == SDL_SCANCODE_LALT || s == SDL_SCANCODE_RALT) && alt_value >= 0) {
        svc.kbd_alt_keypad(m, static_cast<uint8_t>(alt_value)); // scan code 0, the byte typed
        alt_value = -1;
    }
}

} // namespace

} // namespace pc::sdl

// The module's one entry point: a window host for `m` (owned by the caller),
// nullptr when no window can be opened.
extern "C" __attribute__((visibility("default"))) pc::Host*
vpc_make_window_host(pc::Machine& m, const pc::WindowServices& services) {
    auto host = std::make_unique<pc::sdl::SdlHost>(services);
    if (!host->open(m)) return nullptr;
    return host.release();
}
