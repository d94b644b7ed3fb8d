#include "errtrap.h"

#include "egacrit.h"
#include "pc/dos.h"

int c_break() {
    return 1;
}

int printer_not_ready(int printer) {
    (void)printer; // the status is the printer device's, whatever its handle
    const int saved = printer_error_flag;
    printer_error_flag = -1;
    const uint8_t st = pc::dos::printer_status();
    // The output status: ready when selected, not busy, with paper and no error.
    const bool ready = (st & 0x90) == 0x90 && (st & 0x28) == 0;
    if (printer_error_flag == -1) {
        printer_error_flag = saved;
        if (!ready) printer_error_flag = 255;
    }
    return printer_error_flag;
}
