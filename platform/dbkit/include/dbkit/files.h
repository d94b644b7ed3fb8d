// The file readers under the database kit: DBF tables, FPT memo files and CDX
// compound indexes, each read from a byte source (a host file read on demand,
// or bytes in memory). Every read is bounds checked; a damaged file makes the
// reader return false, never read past what is there.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dbkit {

// A host file's bytes, read in chunks as they are first asked for and shared
// by every Source opened on the file while it is unchanged (source.cpp).
struct HostFile;

// Bytes of one file: held in memory, or a host file's shared bytes. Every
// read of a table's, memo's or index's bytes goes through source_read.
struct Source {
    std::vector<uint8_t> mem;
    std::shared_ptr<HostFile> host;
    uint64_t size = 0;
};

// Opens a host file. An open of a file already read, with the same identity,
// size and times as then, shares the bytes read before; a changed or replaced
// file is read again. A file changed so recently that a further change could
// keep its times is never shared.
bool source_open_host(Source& s, const std::string& host_path);
Source source_from_bytes(std::span<const uint8_t> bytes);
// Exactly out.size() bytes at `offset`; false when they are not all there.
bool source_read(Source& s, uint64_t offset, std::span<uint8_t> out);
// Bytes read from host files since the program started.
uint64_t source_bytes_read();
// How long after its last change (status change time) a file is taken as
// settled and its bytes shared; tests shorten it. Returns the time before.
int64_t source_set_settle_ns(int64_t ns);

// ---- DBF ----

struct FieldInfo {
    std::string name; // upper case as stored
    char type = 'C';
    uint8_t length = 0;
    uint8_t decimals = 0;
    uint32_t offset = 0; // in the record, after the deletion flag
};

struct DbfInfo {
    uint8_t version = 0;
    uint8_t flags = 0; // byte 28: 1 structural index, 2 memo
    uint32_t record_count = 0;
    uint16_t header_length = 0;
    uint16_t record_length = 0;
    std::vector<FieldInfo> fields;
};

bool dbf_read_header(Source& s, DbfInfo& info);
// Record `recno` (1-based), deletion flag included.
bool dbf_read_record(Source& s, const DbfInfo& info, uint32_t recno, std::vector<uint8_t>& out);
// A memo field's pointer holds binary block numbers (later FoxPro form).
bool memo_pointer_is_binary(const DbfInfo& info, const FieldInfo& f);
// Block number of a memo field (0: empty memo); false when the text is not a number.
bool memo_block(const DbfInfo& info, const FieldInfo& f, std::span<const uint8_t> record,
                uint32_t& block);
bool is_memo_type(char type);

// ---- FPT ----

struct FptInfo {
    uint32_t block_size = 0;
};

bool fpt_read_header(Source& s, FptInfo& info);
// The memo at `block`; false when the block lies outside the file or its
// length runs past the end.
bool fpt_read_memo(Source& s, const FptInfo& info, uint32_t block, std::string& out);

// ---- CDX ----

constexpr uint32_t cdx_node_size = 512;
constexpr uint32_t cdx_no_node = 0xFFFFFFFFu;

struct CdxTagInfo {
    std::string name;    // tag name, trailing blanks cut
    uint32_t header = 0; // offset of the tag's header
    uint32_t root = 0;   // offset of its root node
    uint16_t key_length = 0;
    uint8_t options = 0;
    bool descending = false; // keys stored ascending, walked from the end
    bool has_for = false;
    std::string expression;     // key expression as stored
    std::string for_expression; // FOR clause as stored ("" none)
    std::string collation;      // collating sequence name; empty or "MACHINE" for byte order
    char key_type = 'C';        // 'C' text, 'N' number, 'D' date, 'L' logical
    uint8_t fill = ' ';         // byte that trailing-count compression drops
};

struct CdxKey {
    std::string key; // key_length bytes
    uint32_t recno = 0;
    uint32_t child = 0; // interior nodes only
};

// A key of a decoded node: its bytes are held by the node.
struct CdxNodeKey {
    std::string_view key; // key_length bytes
    uint32_t recno = 0;
    uint32_t child = 0; // interior nodes only
};

// A decoded node; all its keys' bytes in one block (so not copyable: the
// keys point into it).
struct CdxNode {
    uint16_t attributes = 0; // 1 root, 2 leaf
    uint32_t left = cdx_no_node, right = cdx_no_node;
    std::vector<CdxNodeKey> keys;
    std::string key_bytes;
    bool leaf() const { return (attributes & 2) != 0; }
    CdxNode() = default;
    CdxNode(const CdxNode&) = delete;
    CdxNode& operator=(const CdxNode&) = delete;
};

// Decoded nodes of one unchanged index file, shared by its opens; keyed by
// offset, key length and fill byte.
struct SharedNodes {
    static constexpr size_t limit = 8192; // then it starts again
    std::unordered_map<uint64_t, std::shared_ptr<const CdxNode>> nodes;
};

// A CDX file with a small cache of decoded nodes.
struct CdxFile {
    Source src;
    std::vector<CdxTagInfo> tags;
    std::shared_ptr<SharedNodes> shared; // of a shared host file; set by cdx_open
    struct Slot {
        uint32_t offset = cdx_no_node;
        uint8_t fill = ' ';
        uint16_t key_length = 0;
        uint64_t used = 0;
        std::shared_ptr<const CdxNode> node;
    };
    std::array<Slot, 16> cache{};
    uint64_t clock = 0;
    uint64_t node_reads = 0; // nodes decoded from the file
};

// What the readers made of a shared host file's bytes, kept with them so
// that the next open of the unchanged file takes it as it is.
struct Derived {
    std::shared_ptr<const DbfInfo> dbf;
    std::shared_ptr<const std::vector<CdxTagInfo>> cdx_tags; // before key types are set
    std::shared_ptr<SharedNodes> cdx_nodes;
};
// nullptr for bytes held in memory.
Derived* source_derived(Source& s);

// Reads the tag directory and each tag's header. Duplicate tag names, or more
// tags than the file has room for, make a damaged index.
bool cdx_open(CdxFile& f);
// Sets a tag's key type and fill byte from the type of its key expression
// over the table's fields.
void cdx_set_key_type(CdxTagInfo& tag, const std::vector<FieldInfo>& fields);
// True when the kit can read the tag's keys: byte-order collation.
bool cdx_tag_readable(const CdxTagInfo& tag);
// The stored key that a seek text stands for: numbers and YYYYMMDD dates of
// numeric and date tags in their binary key form, other texts as they are.
std::string cdx_seek_key(const CdxTagInfo& tag, std::string_view text);
// One node of a tag (decoded; from the cache when there).
std::shared_ptr<const CdxNode> cdx_node(CdxFile& f, const CdxTagInfo& tag, uint32_t offset);

// A position in a tag's leaf level.
struct CdxCursor {
    uint32_t leaf = cdx_no_node;
    uint32_t index = 0;
    uint32_t steps = 0;      // leaves walked forward since top, seek or a step back (cycle guard)
    uint32_t back_steps = 0; // leaves walked back since the last step forward
    bool eof = true;
};

enum class CdxResult { ok, damaged };

CdxResult cdx_top(CdxFile& f, const CdxTagInfo& tag, CdxCursor& c);
CdxResult cdx_next(CdxFile& f, const CdxTagInfo& tag, CdxCursor& c);
// The key before the cursor (from eof: the last key). Before the first key
// the cursor stays where it is and bof is set.
CdxResult cdx_prev(CdxFile& f, const CdxTagInfo& tag, CdxCursor& c, bool& bof);
// Positions on the first key >= text compared over the text's length (with
// `after`, the first key > text); found is set when that key begins with the text.
CdxResult cdx_seek(CdxFile& f, const CdxTagInfo& tag, std::string_view text, CdxCursor& c,
                   bool& found, bool after = false);

// The same walks in the tag's own order: a descending tag's first key is the
// last one stored.
CdxResult cdx_order_top(CdxFile& f, const CdxTagInfo& tag, CdxCursor& c);
CdxResult cdx_order_next(CdxFile& f, const CdxTagInfo& tag, CdxCursor& c);
CdxResult cdx_order_prev(CdxFile& f, const CdxTagInfo& tag, CdxCursor& c, bool& bof);
// First key in the tag's order that begins with the text, else the key that
// would follow it (eof when none).
CdxResult cdx_order_seek(CdxFile& f, const CdxTagInfo& tag, std::string_view text, CdxCursor& c,
                         bool& found);
// Key and record number under the cursor; false at eof or on a damaged node.
bool cdx_current(CdxFile& f, const CdxTagInfo& tag, const CdxCursor& c, CdxKey& out);
// Only the record number under the cursor.
bool cdx_current_recno(CdxFile& f, const CdxTagInfo& tag, const CdxCursor& c, uint32_t& recno);

// ---- key expressions ----

// Field, tag and table names compare ASCII case-insensitively.
bool same_name(std::string_view a, std::string_view b);

// A key expression of field names joined by "+" and UPPER(field), any case.
struct KeyPart {
    size_t field = 0; // index into the table's fields
    bool upper = false;
};
bool parse_key_expression(std::string_view expr, const std::vector<FieldInfo>& fields,
                          std::vector<KeyPart>& parts);
// Blank for keys made of character fields; 0 otherwise (binary keys).
uint8_t key_fill(const std::vector<KeyPart>& parts, const std::vector<FieldInfo>& fields);
// Type of an expression's value ('C', 'N', 'D', 'L'), 0 when not known: the
// type of its first operand (a field, a literal, a known function or a
// parenthesised expression), since xBase operators join operands of one type.
char expression_type(std::string_view expr, const std::vector<FieldInfo>& fields);

} // namespace dbkit
