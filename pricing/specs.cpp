// Screen of a later issue: draws nothing and returns at once.
#include "driver.h"

int specs(int) {
    return 0;
}
