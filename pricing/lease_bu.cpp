// Screen of a later issue: draws nothing and returns at once.
#include "driver.h"

int lease_bu(int) {
    return 0;
}
