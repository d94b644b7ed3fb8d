// Set-up of the resource tests: the text fixture plus the resource file and
// interpreter state as at program start.
#pragma once

#include "cmdproc.h"
#include "fnt_ega.h"
#include "resfile.h"
#include "text_support.h"
#include "token.h"
#include "vmode.h"

namespace textsup {

inline void reset_res_state() {
    res_close();
    copy_box_ptr = nullptr;
    copy_box_func = copy_box_save = copy_box_restore = copy_box_kill = nullptr;
    alignment = 0;
    global_clip = nullptr;
    MAX_ANSWERS = 4;
    CORRECT_ANSWER = 0;
}

class ResTest : public TextTest {
  protected:
    void SetUp() override {
        TextTest::SetUp();
        reset_res_state();
    }
    void TearDown() override {
        reset_res_state();
        TextTest::TearDown();
    }
    // Writes a resource file of these lines and opens it.
    void open_res(const std::vector<std::string>& lines, const std::string& name = "T.RES") {
        write(name, res_text(lines));
        ASSERT_EQ(res_open(name.c_str()), 0);
    }
    std::vector<std::string> lines_of(const char* node) {
        std::vector<std::string> v;
        if (!find_node(node)) return v;
        char buf[kResLineMax + 1];
        while (node_get_next_line(buf, kResLineMax)) v.emplace_back(buf);
        return v;
    }
};

} // namespace textsup
