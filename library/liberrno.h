// The library's one error number with its texts, and how an error is
// disposed of: reported and fatal, or handed back to the caller.
#pragma once

#include <string>

enum : int {
    LIBERR_NONE = 0,
    LIBERR_NULL_CLIP = 1,
    LIBERR_NULL_CLIP_DATA = 2,
    LIBERR_NO_MEM_HDR = 3,
    LIBERR_CANNOT_READ = 4,
    LIBERR_HDR = 5,
    LIBERR_NO_MEM_CLIP = 6,
    LIBERR_READING = 7,
    LIBERR_NO_BUFFER = 8,
    LIBERR_FREEING = 9,
    LIBERR_COMPRESSION = 10,
    LIBERR_EFFECT = 11,
    LIBERR_PARAMETER = 12,
    LIBERR_CORRUPTED = 13,
    LIBERR_NO_ANIM = 14,
    LIBERR_ANIMATION = 15,
    LIBERR_INBUFFER = 16,
    LIBERR_COUNT = 17
};

extern const char* const errmsgs[LIBERR_COUNT];

// The text of an error number ("" for a number without one).
const char* liberr_text(int which);
// The report line: "ZAQ Error (" context "): " text; the context is cut so
// that the part up to the text fits one 80-column line.
std::string liberr_report(const char* msg, int which);

int signal_liberrno(int which, const char* msg);
int handle_errno(const char* msg);
int check_no_liberr(const char* msg);
int get_liberrno();
void liberrno_settings(int which, int messages);
