// Screen of a later issue: draws nothing and returns at once.
#include "driver.h"

int animatio(int) {
    return 0;
}
