/*
 * Loads "fmod.dll", looks up its functions by name and keeps the resulting table of pointers in
 * one shared binding. AcquireFmod supplies the function that builds the table, Get hands the table
 * out, and ReleaseFmod gives a reference back. The table owns the loaded library, so its pointers
 * are usable only while the binding is held.
 */
#include "tovi/widgets/FMOD_INSTANCE.h"

#include <memory>

#include "tovi/core/TextUtil.h"
#include "tovi/platform/sdl/FatalError.h"
#include "tovi/platform/sdl/Library.h"
#include "tovi/widgets/SharedBinding.h"

namespace Tovi {

namespace {
SharedBinding<FMOD_INSTANCE> gBinding;

// The type of the pointer comes from the member passed as fn, so the member's declaration must fit
// the function named. A missing name is reported unless required is false.
template <typename Fn>
void Bind(Platform::Library* library, const char* name, Fn& fn, bool required = true) {
    if (!library->Bind(name, fn) && required)
        Platform::FatalError::Show("Error", FormatString("\"%s\" function not found in fmod.dll", name));
}
}  // namespace

FMOD_INSTANCE::~FMOD_INSTANCE() {
    // Once the library is freed, pointers copied out of this object must not be called.
    Platform::Library::Free(module);
}

FMOD_INSTANCE* FMOD_INSTANCE::Get() {
    return gBinding.Get();
}

void AcquireFmod() {
    gBinding.Acquire([] {
        // The table is filled completely before it is returned to the binding.
        auto b = std::make_unique<FMOD_INSTANCE>();
        b->module = Platform::Library::Load("fmod.dll");
        if (!b->module) Platform::FatalError::Show("Error", "Can't find fmod.dll.");
        Platform::Library* m = b->module;
        // The names are in the decorated form of 32-bit stdcall exports, where the number after @
        // is the size of the arguments in bytes: @12 in "_FSOUND_Init@12" stands for three
        // arguments of 4 bytes. Name and pointer type have to agree, or the call would unbalance
        // the stack.
        Bind(m, "_FSOUND_SetBufferSize@4", b->FSOUND_SetBufferSize);
        Bind(m, "_FSOUND_SetHWND@4", b->FSOUND_SetHWND);
        Bind(m, "_FSOUND_Init@12", b->FSOUND_Init);
        Bind(m, "_FSOUND_Close@0", b->FSOUND_Close);
        Bind(m, "_FSOUND_Sample_Load@16", b->FSOUND_Sample_Load);
        Bind(m, "_FSOUND_Sample_Alloc@28", b->FSOUND_Sample_Alloc);
        Bind(m, "_FSOUND_Sample_Free@4", b->FSOUND_Sample_Free);
        Bind(m, "_FSOUND_Sample_Lock@28", b->FSOUND_Sample_Lock);
        Bind(m, "_FSOUND_Sample_Unlock@20", b->FSOUND_Sample_Unlock);
        Bind(m, "_FSOUND_Sample_SetLoopPoints@12", b->FSOUND_Sample_SetLoopPoints);
        Bind(m, "_FSOUND_Sample_GetLength@4", b->FSOUND_Sample_GetLength);
        Bind(m, "_FSOUND_Sample_GetDefaults@20", b->FSOUND_Sample_GetDefaults);
        Bind(m, "_FSOUND_Sample_GetMode@4", b->FSOUND_Sample_GetMode);
        Bind(m, "_FSOUND_PlaySound@8", b->FSOUND_PlaySound);
        Bind(m, "_FSOUND_StopSound@4", b->FSOUND_StopSound);
        Bind(m, "_FSOUND_SetVolume@8", b->FSOUND_SetVolume);
        Bind(m, "_FSOUND_SetPaused@8", b->FSOUND_SetPaused);
        Bind(m, "_FSOUND_SetLoopMode@8", b->FSOUND_SetLoopMode);
        Bind(m, "_FSOUND_IsPlaying@4", b->FSOUND_IsPlaying);
        Bind(m, "_FSOUND_Stream_OpenFile@12", b->FSOUND_Stream_OpenFile);
        Bind(m, "_FSOUND_Stream_Close@4", b->FSOUND_Stream_Close);
        Bind(m, "_FSOUND_Stream_Play@8", b->FSOUND_Stream_Play);
        Bind(m, "_FMUSIC_LoadSong@4", b->FMUSIC_LoadSong);
        Bind(m, "_FMUSIC_PlaySong@4", b->FMUSIC_PlaySong);
        Bind(m, "_FMUSIC_StopSong@4", b->FMUSIC_StopSong);
        Bind(m, "_FMUSIC_SetLooping@8", b->FMUSIC_SetLooping);
        Bind(m, "_FMUSIC_SetOrder@8", b->FMUSIC_SetOrder);
        Bind(m, "_FMUSIC_SetPaused@8", b->FMUSIC_SetPaused);
        Bind(m, "_FMUSIC_SetMasterVolume@8", b->FMUSIC_SetMasterVolume);
        Bind(m, "_FMUSIC_IsPlaying@4", b->FMUSIC_IsPlaying);
        return b;
    });
}

void ReleaseFmod() {
    gBinding.Release();
}

}  // namespace Tovi
