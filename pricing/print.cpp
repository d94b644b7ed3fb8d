#include "driver.h"
int print(int) {
    return 0;
}
