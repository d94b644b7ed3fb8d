// Screen of a later issue: draws nothing and returns at once.
#include "driver.h"

int help(int) {
    return 0;
}
