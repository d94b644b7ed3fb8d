#include "driver.h"
int options(int) {
    return 0;
}
