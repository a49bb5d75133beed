#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "tovi/core/TuningCell.h"

// Tuning values: gameplay constants written in the source as M(literal) (or
// M1(...) .. M9(...)). Each use answers its literal until a developer edits
// the literal in the source and reparses (ReparseTuningValues, Alt+R); the use
// then answers the value read from its source line.
//
//     float speed = M(4.5f);
//     const char* name = M("Orb");
//     int image = M(IMAGE_BALL_ID);   // a name registered with RegisterTuningConstant
//
// Each use is a static record whose text is "TOVI_TOVIMODVAL" + source path +
// running index + "," + line; a pointer to it is placed in the section
// "tovi_tuning", which the reparse walks between the linker's
// __start_tovi_tuning and __stop_tovi_tuning. The first access resolves the
// record to its cell under a lock; after that an access costs one load and a
// branch (plus reading the cell).

namespace Tovi {

struct TuningUse {
    const char* record;             // "TOVI_TOVIMODVAL<path><index>,<line>"
    const char* unit;               // the source file that was compiled
    std::atomic<TuningCell*> cell;  // null until the first access
};

// The slow path of the first access: attaches a cell and marks the file used.
TuningCell* ResolveTuningRecord(TuningUse& use);

inline const TuningCell& TuningCellOf(TuningUse& use) {
    TuningCell* cell = use.cell.load(std::memory_order_acquire);
    if (__builtin_expect(cell == nullptr, 0)) cell = ResolveTuningRecord(use);
    return *cell;
}

inline int32_t TuningInt(TuningUse& use, int32_t defaultValue) {
    const TuningCell& cell = TuningCellOf(use);
    return cell.set.load(std::memory_order_acquire) ? cell.integer.load(std::memory_order_relaxed)
                                                    : defaultValue;
}

inline double TuningDouble(TuningUse& use, double defaultValue) {
    const TuningCell& cell = TuningCellOf(use);
    return cell.set.load(std::memory_order_acquire) ? cell.floating.load(std::memory_order_relaxed)
                                                    : defaultValue;
}

inline float TuningFloat(TuningUse& use, float defaultValue) {
    return float(TuningDouble(use, double(defaultValue)));
}

// The default pointer itself until a reparse stored a text; a stored text
// stays valid for the rest of the run.
inline const char* TuningString(TuningUse& use, const char* defaultValue) {
    const TuningCell& cell = TuningCellOf(use);
    return cell.set.load(std::memory_order_acquire) ? cell.text.load(std::memory_order_relaxed)
                                                    : defaultValue;
}

// The accessor of the literal's type.
inline int32_t TuningValue(TuningUse& use, int32_t value) {
    return TuningInt(use, value);
}
inline double TuningValue(TuningUse& use, double value) {
    return TuningDouble(use, value);
}
inline float TuningValue(TuningUse& use, float value) {
    return TuningFloat(use, value);
}
inline const char* TuningValue(TuningUse& use, const char* value) {
    return TuningString(use, value);
}
void TuningValue(TuningUse& use, bool value) = delete;

void RegisterTuningConstant(const std::string& name, int32_t value);

// Re-reads the source files of the used tuning values and stores each literal
// in its cell. True when one of those files changed since the newest time
// seen; false after a warning or an error (reported through the message hook).
bool ReparseTuningValues();

// Where the reparse's message boxes go ("MODVAL WARNING!", "MODVAL ERROR",
// "MODVAL ERROR!"). By default they are written to the log. Empty restores it.
using TuningMessageHook =
    std::function<void(const std::string& text, const std::string& caption, bool error)>;
void SetTuningMessageHook(TuningMessageHook hook);

}  // namespace Tovi

#define TOVI_TUNING_TEXT2(x) #x
#define TOVI_TUNING_TEXT(x) TOVI_TUNING_TEXT2(x)

// One use: a static record, and a pointer to it in the section "tovi_tuning"
// (an assembler directive, so that records of inline and template code and of
// plain functions can share the section).
#define TOVI_TUNING_USE(index, value)                                                                     \
    (::Tovi::TuningValue(                                                                                 \
        []() -> ::Tovi::TuningUse& {                                                                      \
            static ::Tovi::TuningUse use{                                                                 \
                "TOVI_TOVIMODVAL" __FILE__ TOVI_TUNING_TEXT(index) "," TOVI_TUNING_TEXT(__LINE__),        \
                __BASE_FILE__,                                                                            \
                {nullptr}};                                                                               \
            __asm__(".pushsection tovi_tuning,\"awR\",@progbits\n\t.balign 8\n\t.quad %c0\n\t.popsection" \
                    :                                                                                     \
                    : "i"(&use));                                                                         \
            return use;                                                                                   \
        }(),                                                                                              \
        (value)))

#ifndef TOVI_NO_TUNING_MACROS
#define M(value) TOVI_TUNING_USE(__COUNTER__, value)
#define M1(value) TOVI_TUNING_USE(__COUNTER__, value)
#define M2(value) TOVI_TUNING_USE(__COUNTER__, value)
#define M3(value) TOVI_TUNING_USE(__COUNTER__, value)
#define M4(value) TOVI_TUNING_USE(__COUNTER__, value)
#define M5(value) TOVI_TUNING_USE(__COUNTER__, value)
#define M6(value) TOVI_TUNING_USE(__COUNTER__, value)
#define M7(value) TOVI_TUNING_USE(__COUNTER__, value)
#define M8(value) TOVI_TUNING_USE(__COUNTER__, value)
#define M9(value) TOVI_TUNING_USE(__COUNTER__, value)
#endif
