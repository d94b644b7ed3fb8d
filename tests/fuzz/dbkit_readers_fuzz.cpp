// Fuzz target over the kit's three file readers: the input is read as a DBF
// table (header, every record, every memo pointer), as an FPT memo file
// (header and the memos at a few blocks) and as a CDX index (directory, a
// walk of every tag, a few seeks).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dbkit/files.h"

namespace {

void read_dbf(std::span<const uint8_t> data) {
    dbkit::Source s = dbkit::source_from_bytes(data);
    dbkit::DbfInfo info;
    if (!dbkit::dbf_read_header(s, info)) return;
    std::vector<uint8_t> rec;
    for (uint32_t r = 1; r <= info.record_count && r <= 4096; ++r) {
        if (!dbkit::dbf_read_record(s, info, r, rec)) return;
        for (const auto& f : info.fields) {
            uint32_t block = 0;
            if (dbkit::is_memo_type(f.type)) (void)dbkit::memo_block(info, f, rec, block);
        }
    }
}

void read_fpt(std::span<const uint8_t> data) {
    dbkit::Source s = dbkit::source_from_bytes(data);
    dbkit::FptInfo info;
    if (!dbkit::fpt_read_header(s, info)) return;
    std::string memo;
    for (uint32_t block : {0u, 1u, 8u, 512u / info.block_size, 0xFFFFFFFFu})
        (void)dbkit::fpt_read_memo(s, info, block, memo);
    if (data.size() >= 12) {
        uint32_t b = data[8] | (data[9] << 8) | (data[10] << 16) | (uint32_t{data[11]} << 24);
        (void)dbkit::fpt_read_memo(s, info, b, memo);
    }
}

void read_cdx(std::span<const uint8_t> data) {
    dbkit::CdxFile f;
    f.src = dbkit::source_from_bytes(data);
    if (!dbkit::cdx_open(f)) return;
    for (auto& tag : f.tags) {
        for (uint8_t fill : {uint8_t{' '}, uint8_t{0}}) {
            tag.fill = fill;
            dbkit::CdxCursor c;
            auto rc = dbkit::cdx_top(f, tag, c);
            dbkit::CdxKey k;
            while (rc == dbkit::CdxResult::ok && !c.eof) {
                if (!dbkit::cdx_current(f, tag, c, k)) break;
                rc = dbkit::cdx_next(f, tag, c);
            }
            bool bof = false;
            c.eof = true; // backward from the end
            for (rc = dbkit::cdx_prev(f, tag, c, bof); rc == dbkit::CdxResult::ok && !bof;
                 rc = dbkit::cdx_prev(f, tag, c, bof))
                if (c.eof || !dbkit::cdx_current(f, tag, c, k)) break;
            bool found = false;
            for (const char* text : {"", "A", "G05", "\xFF\xFF", "K0000100     "})
                (void)dbkit::cdx_seek(f, tag, text, c, found);
            // Descending order: walked from the end, sought from above.
            dbkit::CdxTagInfo down = tag;
            down.descending = true;
            for (rc = dbkit::cdx_order_top(f, down, c); rc == dbkit::CdxResult::ok && !c.eof;
                 rc = dbkit::cdx_order_next(f, down, c))
                if (!dbkit::cdx_current(f, down, c, k)) break;
            for (const char* text : {"", "G05", "\xFF\xFF"}) {
                if (dbkit::cdx_order_seek(f, down, text, c, found) != dbkit::CdxResult::ok) break;
                (void)dbkit::cdx_order_prev(f, down, c, bof);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> in(data, size);
    read_dbf(in);
    read_fpt(in);
    read_cdx(in);
    return 0;
}
