/*
 * Checks the texts that DirectXErrorName and DisplayResultName give for result codes, both for
 * known codes and for those without a name.
 */
#include <gtest/gtest.h>

#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/DirectXErrorName.h"

namespace Tovi {
namespace {

TEST(DirectXErrorNameTest, Table) {
    struct Case {
        // Unsigned, because codes such as 0x80070057 do not fit a positive int32_t and would be
        // rejected as narrowing in the braces; the call casts them back.
        uint32_t code;
        const char* name;
    } cases[] = {
        {0x80070057, "DDERR_INVALIDPARAMS"},  // E_INVALIDARG
        {0x80004001, "DDERR_UNSUPPORTED"},    // E_NOTIMPL
        {0x80004005, "DSERR_GENERIC"},        // E_FAIL
        {0x8007000E, "E_OUTOFMEMORY"},
        {0x800401F0, "DDERR_NOTINITIALIZED"},
        {0x88760000u | 450, "DDERR_SURFACELOST"},
        {0x88760000u | 145, "DDERR_INVALIDPIXELFORMAT"},
        {0x88760000u | 5, "DDERR_ALREADYINITIALIZED"},
        {0x88760000u | 699, "DDERR_DEVICEDOESNTOWNSURFACE"},
        {0x88760000u | 700, "D3DERR_BADMAJORVERSION"},
        {0x88760000u | 2102, "D3DERR_NOTINBEGINSTATEBLOCK"},
        {0x88780000u | 150, "DSERR_BUFFERLOST"},
        {0x88780000u | 170, "DSERR_UNINITIALIZED"},
        {0x8007001E, "8007001e"},         // an input error: hexadecimal
        {0x88760000u | 603, "8876025b"},  // a display code outside the table
        {0, "0"},                         // success
        {1, "1"},
    };
    // EXPECT lets the loop go on after a mismatch, and the code is printed to tell which row
    // failed.
    for (const Case& c : cases) EXPECT_EQ(DirectXErrorName(int32_t(c.code)), c.name) << std::hex << c.code;
}

TEST(DirectXErrorNameTest, DisplayResultNames) {
    EXPECT_EQ(DisplayResultName(0), "RESULT_OK");
    EXPECT_EQ(DisplayResultName(6), "RESULT_INVALID_COLORDEPTH");
    // Codes above 6 and below 0 share one fixed name, unlike DirectXErrorName, which falls back to
    // the number.
    EXPECT_EQ(DisplayResultName(7), "RESULT_UNKNOWN");
    EXPECT_EQ(DisplayResultName(8), "RESULT_UNKNOWN");
    EXPECT_EQ(DisplayResultName(-1), "RESULT_UNKNOWN");
}

}  // namespace
}  // namespace Tovi
