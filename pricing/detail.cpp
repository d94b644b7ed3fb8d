// Screen of a later issue: draws nothing and returns at once.
#include "driver.h"

int detail(int) {
    return 0;
}
