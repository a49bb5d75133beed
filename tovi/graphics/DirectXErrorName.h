#pragma once
#include <cstdint>
#include <string>

namespace Tovi {

// The symbolic name of a display, 3D or sound result code, or its value in
// lowercase hexadecimal ("%x") when it has none; success gives "0".
std::string DirectXErrorName(int32_t code);

}  // namespace Tovi
