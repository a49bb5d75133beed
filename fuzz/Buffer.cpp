// Whole files, demo command streams and online answers are read through
// Buffer. Reads of any data stay inside it and end; UTF-8 decoding yields only
// valid characters; and whatever is written at any bit offset reads back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tovi/core/Buffer.h"

using Tovi::Buffer;

// Tests Buffer from two sides with the same input bytes. ReadAll treats them as content to decode
// and aborts on a bad character or on a line loop that does not end. RoundTrip treats them as a
// list of writes, replays these as reads in the same order and aborts on the first difference.
// Each half fills its own Buffer.
static void ReadAll(const uint8_t* data, size_t size) {
    Buffer b;
    b.AssignBytes(data, size);
    for (wchar_t c : b.ReadUtf8Text()) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) std::abort();
    }
    for (size_t lines = 0; !b.AtReadEnd(); ++lines) {
        // A call that took nothing from the buffer would loop for ever, so the count of lines is
        // bounded by the count of bytes.
        if (lines > size) std::abort();
        b.ReadLine();
    }
    // Reads at an odd bit offset run off the end with zeros.
    b.RewindRead();
    b.ReadBits(3, true);
    while (!b.AtReadEnd() && b.ReadPosition() + 8 <= b.BitLength()) b.ReadString();
    // Fewer than 8 bits are left here, so this 32-bit read must cross the end.
    b.ReadInt32();
}

static void RoundTrip(FuzzedDataProvider& in) {
    struct Op {
        int kind;
        uint32_t value;
        int bits;
        std::string text;
    };
    std::vector<Op> ops;
    Buffer b;
    while (in.remaining_bytes() > 0 && ops.size() < 256) {
        Op op{in.ConsumeIntegralInRange(0, 5),
              in.ConsumeIntegral<uint32_t>(),
              in.ConsumeIntegralInRange(0, 32),
              {}};
        switch (op.kind) {
            case 0:
                b.WriteUInt8(op.value);
                break;
            case 1:
                // High bits beyond the width cannot come back and would fail the comparison: 0xFF
                // in 5 bits is kept as 0x1F. A width of 32 skips the mask because shifting by 32
                // is undefined.
                if (op.bits < 32) op.value &= (1u << op.bits) - 1;
                b.WriteBits(op.value, op.bits);
                break;
            case 2:
                b.WriteInt16(int32_t(op.value));
                break;
            case 3:
                b.WriteInt32(int32_t(op.value));
                break;
            case 4:
                b.WriteBool(op.value & 1);
                break;
            default:
                op.text = in.ConsumeRandomLengthString(300);
                b.WriteString(op.text);
        }
        ops.push_back(op);
    }
    for (const Op& op : ops) {
        bool same = true;
        switch (op.kind) {
            case 0:
                same = uint32_t(b.ReadUInt8()) == (op.value & 0xFF);
                break;
            case 1:
                same = uint32_t(b.ReadBits(op.bits, false)) == op.value;
                break;
            case 2:
                // 0xFFFF must come back as -1, so the expected value is narrowed with its sign.
                same = b.ReadInt16() == int16_t(op.value);
                break;
            case 3:
                same = b.ReadInt32() == int32_t(op.value);
                break;
            case 4:
                same = b.ReadBool() == bool(op.value & 1);
                break;
            default:
                same = b.ReadString() == op.text;
        }
        if (!same) std::abort();
    }
    // Equal values alone would not show data left over after the last read.
    if (!b.AtReadEnd()) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadAll(data, size);
    FuzzedDataProvider in(data, size);
    RoundTrip(in);
    return 0;
}
