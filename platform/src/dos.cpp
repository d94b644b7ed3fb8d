// Stub: replaced by the DOS file services.
#include "pc/dos.h"
#include "pc/machine.h"
namespace pc::dos {
std::optional<std::string> resolve(std::string_view) {
    return std::nullopt;
}
bool is_plain_name(std::string_view) {
    return false;
}
int open(std::string_view, Mode) {
    return -1;
}
int create(std::string_view) {
    return -1;
}
int open_append(std::string_view) {
    return -1;
}
long read(int, std::span<uint8_t>) {
    return -1;
}
long write(int, std::span<const uint8_t>) {
    return -1;
}
long seek(int, long, int) {
    return -1;
}
long tell(int) {
    return -1;
}
long filelength(int) {
    return -1;
}
int close(int) {
    return -1;
}
int access(std::string_view, int) {
    return -1;
}
int last_error() {
    return 0;
}
uint8_t printer_status(int) {
    return 0x90;
}
} // namespace pc::dos
