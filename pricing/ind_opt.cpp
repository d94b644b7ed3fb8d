#include "driver.h"
int ind_opt(int) {
    return 0;
}
void ind_opt_invalidate_saved() {}
