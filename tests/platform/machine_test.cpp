#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/pc.h"

TEST(Machine, WordPortWriteSendsLowThenHighByte) {
    pc::Config c;
    c.exit_throws = true;
    pc::boot(c);
    pc::pokew(0xB800, 0, 0x1741);
    EXPECT_EQ(pc::peekb(0xB800, 0), 0x41);
    EXPECT_EQ(pc::peekb(0xB800, 1), 0x17);
    EXPECT_EQ(pc::peekw(0xB000, 0x8000), 0x1741); // same linear address
}
