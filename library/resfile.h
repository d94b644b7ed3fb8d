// The resource text file: CR LF text of named "*NAME" nodes, loaded once,
// indexed by name, and read node by node with one line cursor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Node limit of the pricing program's build; the picture program's is 420.
constexpr int MAXNODES = 520;
constexpr int MAXNODES_PICTURE = 420;
// The limit of the running build.
int res_max_nodes();

// Longest node line that is read; longer lines are cut.
constexpr int kResLineMax = 511;
constexpr unsigned kNoLine = 0xFFFF;
// The deepest nesting of nodes run inside nodes; deeper runs draw nothing.
constexpr int kMaxNodeNesting = 32;
// The most nodes one outermost do_node may run inside itself: a node that
// runs itself twice would otherwise make 2^32 runs within the nesting limit.
// Further nested runs draw nothing.
constexpr int kMaxNestedRuns = 4096;
// The most node text (bytes of lines, cut lines counted as read) one outermost
// do_node processes, its nested runs included: a node that runs itself redraws
// its whole text on every level. Lines past it are not run.
constexpr long kMaxRunText = 256L * 1024;

struct mem_file_stru;
extern mem_file_stru* MemFile;

int res_open(const char* res_file_name);
void res_close();
int do_node(const char* nodename);
int find_node(const char* nodename);
// Copies the next line (at most buf_len characters and a terminator, so buf
// holds buf_len + 1) and moves on; 0 when the node has no further line.
int node_get_next_line(char* buf, int buf_len);
int node_get_next_line(std::string& line);
unsigned int node_get_pos();
void node_set_pos(unsigned int line);
int res_srch_str(const char* nodename, std::string& ret_buf);
int last_pad(std::string& line);

// The node index (offsets of the headers' '*', sorted by name) and its count.
const std::vector<uint16_t>& res_node_list();
