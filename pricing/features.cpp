// Screen of a later issue: draws nothing and returns at once.
#include "driver.h"

int features(int) {
    return 0;
}
