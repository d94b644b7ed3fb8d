// The pricing program's key hook: hidden quit keys and the delay switches.
#pragma once

// Sees every key the library reads (type-ahead included) and returns it unchanged.
int pricing_get_key_extend(int key);
