// Screen of a later issue: draws nothing and returns at once.
#include "driver.h"

int profile(int) {
    return 0;
}
