// Screen of a later issue: draws nothing and returns at once.
#include "driver.h"

int overview(int) {
    return 0;
}
