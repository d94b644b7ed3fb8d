#include "errtrap.h"

#include "egacrit.h"
#include "pc/dos.h"

int c_break() {
    return 1;
}

int printer_not_ready(int printer) {
    const int saved = printer_error_flag;
    printer_error_flag = -1;
    // The handle's own output status: 00h not ready; a handle that cannot be
    // asked is not ready either.
    const int st = pc::dos::output_status(printer);
    if (printer_error_flag == -1) {
        printer_error_flag = saved;
        if (st <= 0) printer_error_flag = 255;
    }
    return printer_error_flag;
}
