/*
 * Turns attribute blinking off by a BIOS call on EGA, MCGA and VGA and by a direct port write on
 * CGA.
 */
#include "noblink.h"

#include "pc/pc.h"
#include "vidlib.h"
#include "vmode.h"

void blink_off() {
    if (VideoCard1 == VC_EGA || VideoCard1 == VC_MCGA || VideoCard1 == VC_VGA) {
        pc::Regs r;
        r.ax = 0x1003;
        r.set_bl(0);
        pc::int86(0x10, r);
    } else if (VideoCard1 == VC_CGA) {
        // The BIOS copy of the mode-select register, bit 5 (blink) cleared.
        const uint8_t msr = pc::peekb(0x40, 0x65) & 0x1F;
        // The mode-select port lies 4 above the CRTC port kept in the BIOS data area: 3D4h gives
        // 3D8h.
        const uint16_t crtc = pc::peekw(0x40, 0x63);
        pc::outp(static_cast<uint16_t>(crtc + 4), msr);
        pc::pokeb(0x40, 0x65, msr);
    }
}

void no_blink() {
    blink_off();
    if (VideoCard1 == VC_VGA)
        dac_set(60, 63, 0, 0);
    else if (VideoCard1 == VC_MCGA)
        dac_set(12, 63, 0, 0);
}
