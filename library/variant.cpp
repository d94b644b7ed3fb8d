/*
 * Keeps the program-wide variant, which is pricing until lib_set_variant changes it.
 */
#include "variant.h"

namespace {
LibVariant g_variant = LibVariant::pricing;
}

void lib_set_variant(LibVariant v) {
    g_variant = v;
}
LibVariant lib_variant() {
    return g_variant;
}
