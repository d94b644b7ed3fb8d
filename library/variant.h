// The library is linked into both programs; the picture program's build differs
// in a few behaviours. The variant is chosen once, at program start.
#pragma once

enum class LibVariant { pricing, picture };

void lib_set_variant(LibVariant v);
LibVariant lib_variant();
inline bool lib_is_picture() {
    return lib_variant() == LibVariant::picture;
}
