#pragma once

namespace Tovi {

// True on Windows 98 and ME, whose text drawing lacks bold system fonts.
// Never true here.
constexpr bool IsWindows9xMe() {
    return false;
}

}  // namespace Tovi
