// Stub: replaced by the headless host.
#include "pc/host.h"
#include "pc/machine.h"
namespace pc {
namespace {
struct NullHost : Host {
    void input_poll(Machine&, bool) override {}
    void frame_ready(Machine&) override {}
    void wait_us(Machine&, uint64_t) override {}
    void tone(Machine&, uint32_t) override {}
    void at_exit(Machine&, int) override {}
};
} // namespace
std::unique_ptr<Host> make_headless_host(Machine&) {
    return std::make_unique<NullHost>();
}
void register_window_host(HostFactory) {}
bool write_png(const std::string&, const Frame&) {
    return false;
}
} // namespace pc
