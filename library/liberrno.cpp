/*
 * Keeps the library's current error number and decides what an error leads to. signal_liberrno
 * stores the number and passes a non-zero one to handle_errno, which reports it if messages are
 * on, then exits or returns it. The start settings make errors fatal and reported. The number
 * stays until the next signal, so check_no_liberr can act on it later.
 */
#include "liberrno.h"

#include <cstring>

#include "pc/pc.h"
#include "sounds.h"
#include "sysmess.h"
#include "vidlib.h"
#include "vmode.h"

const char* const errmsgs[LIBERR_COUNT] = {
    "No library error",
    "Null clip",
    "Null clip data",
    "No memory for hdr",
    "Cannot read file",
    "Error in hdr",
    "No memory for clip",
    "Error reading file",
    "No buffer space",
    "Error freeing",
    "Unknown compression",
    "Unknown effect #",
    "Parameter error",
    "Corrupted data",
    "No Anim Sequences",
    "Unknown animation",
    "Not enough memory for inbuffer",
};

namespace {

int liberrno = 0;
int handler = 0;
int messages = 1;

constexpr size_t kLineWidth = 80;
constexpr std::string_view kPrefix = "ZAQ Error (";
constexpr std::string_view kClose = "): ";

} // namespace

const char* liberr_text(int which) {
    return which >= 0 && which < LIBERR_COUNT ? errmsgs[which] : "";
}

std::string liberr_report(const char* msg, int which) {
    if (msg == nullptr) return liberr_text(which);
    // The line is 80 characters with its terminator: the context gets what is left.
    constexpr size_t room = kLineWidth - 1 - kPrefix.size() - kClose.size();
    std::string line(kPrefix);
    // The prefix takes 11 characters and the close 3, so 80 - 1 - 14 leaves 65 for the context.
    line.append(msg, std::min(std::strlen(msg), room));
    line.append(kClose);
    line.append(liberr_text(which));
    return line;
}

int signal_liberrno(int which, const char* msg) {
    liberrno = which;
    // Signalling 0 clears the stored error and reports nothing.
    return which == 0 ? 0 : handle_errno(msg);
}

int handle_errno(const char* msg) {
    if (messages == 1) {
        vmode(0);
        put_cursor(0, 0);
        sysmessage(handler == 0 ? FATAL : NONFATAL, "%s", liberr_report(msg, liberrno).c_str());
    }
    if (handler == 0) {
        nosound();
        // The error number becomes the program's exit code.
        pc::exit(liberrno);
    }
    return handler == 1 ? liberrno : 0;
}

int check_no_liberr(const char* msg) {
    return liberrno != 0 ? handle_errno(msg) : 0;
}

int get_liberrno() {
    return liberrno;
}

void liberrno_settings(int which, int msgs) {
    // Values other than 0 and 1 leave a setting alone, so passing -1 for one changes just the
    // other.
    if (which == 0 || which == 1) handler = which;
    if (msgs == 0 || msgs == 1) messages = msgs;
}
