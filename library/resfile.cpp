/*
 * Loads a resource text into memory, indexes its '*' headers by name and serves one node's lines
 * at a time. res_open loads the file, and index_nodes turns line ends into zero bytes so that
 * lines can be read in place as C strings. find_node searches the sorted index and sets the cursor
 * Node_next_line, which the line readers move on. do_node passes a node's lines to cmd_process,
 * and res_srch_str joins them into one string. All of them share the one cursor.
 */
#include "resfile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "cmdproc.h"
#include "memfile.h"
#include "mouse.h"
#include "sysmess.h"
#include "variant.h"

mem_file_stru* MemFile = nullptr;

namespace {

std::vector<uint16_t> Node_list;
unsigned int Node_count = 0;
unsigned int Node_next_line = kNoLine;
int node_depth = 0;  // do_node calls running now
int nested_runs = 0; // nodes run inside the outermost one so far
long run_text = 0;   // node text processed by the outermost run so far

constexpr size_t kCompareLen = 100;

const char* text() {
    return MemFile ? reinterpret_cast<const char*>(MemFile->data) : nullptr;
}
size_t text_size() {
    return MemFile ? MemFile->data_size : 0;
}

// Case-insensitive comparison of at most 100 characters.
int header_cmp(const char* a, const char* b) {
    // Both texts begin with '*', so names that agree in their first 99 characters count as equal.
    for (size_t i = 0; i < kCompareLen; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb || ca == 0) return ca - cb;
    }
    return 0;
}

// The byte after a line and its CR LF, or kNoLine when a header or the end of
// the text comes there.
unsigned int line_after(size_t pos) {
    // The 2 skips the zeroed CR LF. In "*A", "foo", "*B", each with CR LF, the header at 0 leads
    // to 4, and the line at 4 leads to 9, where '*' ends the node.
    const size_t next = pos + std::strlen(text() + pos) + 2;
    if (next >= text_size() || text()[next] == '*') return kNoLine;
    return static_cast<unsigned int>(next);
}

// Scans the text in place: line ends become zero bytes and every '*' at the
// start of a line is a node header.
void index_nodes() {
    char* t = reinterpret_cast<char*>(MemFile->data);
    const size_t size = text_size();
    Node_list.clear();
    Node_count = 0;
    if (size == 0) return;
    // Counted first, so that the limit is checked before anything is recorded.
    size_t headers = 0;
    bool at_start = true;
    for (size_t i = 0; i + 1 < size; ++i) {
        const char c = t[i];
        if (c == 0 || c == '\r')
            at_start = true;
        else if (c == '\n' || c == 0x1A)
            continue;
        else if (c == '*' && at_start)
            ++headers, at_start = false;
        else
            at_start = false;
    }
    // Past the limit the index stays empty, so find_node finds nothing even though the file is
    // loaded.
    if (headers > static_cast<size_t>(res_max_nodes())) {
        sysmessage(FATAL, "Too many nodes!  Change MAXNODES in resfile.\nRun res_cnt.exe to find "
                          "out how many you have.\n\n");
        return;
    }
    Node_list.reserve(headers);
    at_start = true;
    // Must follow the same rules as the counting pass. Only a CR or a zero byte starts a new line;
    // LF and 0x1A leave at_start as it was.
    for (size_t i = 0; i + 1 < size; ++i) {
        char& c = t[i];
        if (c == 0 || c == '\r')
            c = 0, at_start = true;
        else if (c == '\n' || c == 0x1A)
            c = 0;
        else if (c == '*' && at_start)
            Node_list.push_back(static_cast<uint16_t>(i)), at_start = false;
        else
            at_start = false;
    }
    // Ends the last line, so that strlen stops inside the text.
    t[size - 1] = 0;
    Node_count = static_cast<unsigned int>(Node_list.size());
    std::sort(Node_list.begin(), Node_list.end(),
              [t](uint16_t a, uint16_t b) { return header_cmp(t + a, t + b) < 0; });
}

} // namespace

int res_max_nodes() {
    return lib_is_picture() ? MAXNODES_PICTURE : MAXNODES;
}

const std::vector<uint16_t>& res_node_list() {
    return Node_list;
}

int res_open(const char* res_file_name) {
    res_close();
    MemFile = memf_init(res_file_name);
    if (!MemFile) return -1;
    index_nodes();
    return 0;
}

void res_close() {
    if (MemFile) MemFile = memf_kill(MemFile);
    MemFile = nullptr;
    Node_list.clear();
    Node_count = 0;
    Node_next_line = kNoLine;
}

// A failed search leaves the cursor where it was. Among headers that compare equal, file order
// does not decide which one is found. A node without lines still returns 1, with the cursor at
// kNoLine.
int find_node(const char* nodename) {
    if (!MemFile || Node_count == 0 || !nodename) return 0;
    const std::string key = std::string("*") + nodename;
    const char* t = text();
    int lo = 0, hi = static_cast<int>(Node_count) - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const uint16_t off = Node_list[static_cast<size_t>(mid)];
        const int cmp = header_cmp(key.c_str(), t + off);
        if (cmp == 0) {
            Node_next_line = line_after(off);
            return 1;
        }
        if (cmp < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return 0;
}

int node_get_next_line(std::string& line) {
    if (!MemFile || Node_next_line == kNoLine || Node_next_line >= text_size()) return 0;
    const char* at = text() + Node_next_line;
    line.assign(at, std::min(std::strlen(at), static_cast<size_t>(kResLineMax)));
    // Measures the whole line in the text, so a line cut at kResLineMax still moves the cursor to
    // the next line and not to its own rest.
    Node_next_line = line_after(Node_next_line);
    return 1;
}

int node_get_next_line(char* buf, int buf_len) {
    if (!MemFile || Node_next_line == kNoLine || Node_next_line >= text_size()) return 0;
    const char* at = text() + Node_next_line;
    // A negative buf_len counts as 0, but the terminator still needs one byte.
    const size_t n = std::min(std::strlen(at), static_cast<size_t>(std::max(buf_len, 0)));
    std::memcpy(buf, at, n);
    buf[n] = 0;
    Node_next_line = line_after(Node_next_line);
    return 1;
}

// Code that looks up another node while reading one can save the cursor here and return to it with
// node_set_pos.
unsigned int node_get_pos() {
    return Node_next_line;
}
void node_set_pos(unsigned int line) {
    Node_next_line = line;
}

int do_node(const char* nodename) {
    // A node that runs itself, directly or through others, is cut off here.
    if (node_depth >= kMaxNodeNesting) return 0;
    // Only the outermost run resets the two totals; nested runs add to them. Both refusals return
    // before pd_hide, which keeps hide and show calls paired.
    if (node_depth == 0) {
        nested_runs = 0;
        run_text = 0;
    } else if (++nested_runs > kMaxNestedRuns) {
        return 0;
    }
    // The destructor lowers the depth on every way out, exceptions included.
    struct Depth {
        Depth() { ++node_depth; }
        ~Depth() { --node_depth; }
    } depth;
    pd_hide();
    const int found = find_node(nodename);
    if (found) {
        std::string line;
        // The total is tested before each line, so the last line may pass the limit. Lines of 511
        // characters count 512 each, which allows 512 of them.
        while (run_text < kMaxRunText && node_get_next_line(line)) {
            run_text += static_cast<long>(line.size()) + 1;
            cmd_process(line.c_str());
        }
    }
    pd_show();
    return found;
}

// Prepares a line for joining: "Stop." gets two spaces, "and" gets one, and an empty line or one
// ending in a blank stays as it is. The result is 0 in every case.
int last_pad(std::string& line) {
    if (line.empty()) return 0;
    const char last = line.back();
    if (last == ' ' || last == '\t') return 0;
    if (last == '!' || last == '.' || last == ';' || last == '?')
        line += "  ";
    else
        line += ' ';
    return 0;
}

int res_srch_str(const char* nodename, std::string& ret_buf) {
    ret_buf.clear();
    if (!find_node(nodename)) return 0;
    std::string line;
    while (node_get_next_line(line)) {
        last_pad(line);
        ret_buf += line;
    }
    return 1;
}
