/*
 * Loads the BASS library at run time and fills one shared table of its functions. AcquireBass
 * hands the shared binding a function that builds the table, Get gives the table to users, and
 * ReleaseBass gives a reference back. Names that differ between library generations are optional,
 * and what is found decides which calling forms the users take.
 */
#include "tovi/widgets/BASS_INSTANCE.h"

#include <memory>

#include "tovi/core/TextUtil.h"
#include "tovi/platform/sdl/FatalError.h"
#include "tovi/platform/sdl/Library.h"
#include "tovi/widgets/SharedBinding.h"

namespace Tovi {

namespace {
SharedBinding<BASS_INSTANCE> gBinding;

// A missing optional name passes without a message, so its user has to test the pointer before
// calling it.
template <typename Fn>
void Bind(Platform::Library* library, const char* name, Fn& fn, bool required = true) {
    if (!library->Bind(name, fn) && required)
        Platform::FatalError::Show("Error", FormatString("%s function not found in bass.dll", name));
}
}  // namespace

// Every function pointer in the table points into this library, so none may be called once the
// table is gone.
BASS_INSTANCE::~BASS_INSTANCE() {
    Platform::Library::Free(module);
}

BASS_INSTANCE* BASS_INSTANCE::Get() {
    return gBinding.Get();
}

void AcquireBass() {
    gBinding.Acquire([] {
        auto b = std::make_unique<BASS_INSTANCE>();
        b->module = Platform::Library::Load(".\\bass.dll");
        if (!b->module) Platform::FatalError::Show("Error", "Can't find bass.dll.");
        Platform::Library* m = b->module;
        Bind(m, "BASS_Init", b->BASS_Init);
        Bind(m, "BASS_Free", b->BASS_Free);
        Bind(m, "BASS_Stop", b->BASS_Stop);
        Bind(m, "BASS_Start", b->BASS_Start);
        // Either volume function will do, so each is optional by itself and only the lack of both
        // is an error.
        Bind(m, "BASS_SetGlobalVolumes", b->BASS_SetGlobalVolumes, false);
        Bind(m, "BASS_SetVolume", b->BASS_SetVolume, false);
        if (!b->BASS_SetGlobalVolumes && !b->BASS_SetVolume)
            Platform::FatalError::Show("Error",
                                       "Neither BASS_SetGlobalVolumes or BASS_SetVolume found in bass.dll");
        Bind(m, "BASS_SetConfig", b->BASS_SetConfig, false);
        // BASS_Init and BASS_MusicLoad are kept as void* because their argument lists depend on
        // this flag; callers must check it before they cast.
        b->newerForms = b->BASS_SetConfig != nullptr;
        Bind(m, "BASS_ChannelStop", b->BASS_ChannelStop);
        Bind(m, "BASS_ChannelPlay", b->BASS_ChannelPlay);
        Bind(m, "BASS_ChannelPause", b->BASS_ChannelPause);
        Bind(m, "BASS_ChannelSetAttributes", b->BASS_ChannelSetAttributes);
        Bind(m, "BASS_ChannelSetPosition", b->BASS_ChannelSetPosition);
        Bind(m, "BASS_ChannelIsActive", b->BASS_ChannelIsActive);
        Bind(m, "BASS_ChannelSetFlags", b->BASS_ChannelSetFlags);
        Bind(m, "BASS_ChannelSlideAttributes", b->BASS_ChannelSlideAttributes);
        Bind(m, "BASS_ChannelIsSliding", b->BASS_ChannelIsSliding);
        Bind(m, "BASS_MusicLoad", b->BASS_MusicLoad);
        Bind(m, "BASS_MusicFree", b->BASS_MusicFree);
        Bind(m, "BASS_MusicGetAttribute", b->BASS_MusicGetAttribute);
        Bind(m, "BASS_MusicSetAttribute", b->BASS_MusicSetAttribute);
        Bind(m, "BASS_StreamCreateFile", b->BASS_StreamCreateFile);
        Bind(m, "BASS_StreamFree", b->BASS_StreamFree);
        Bind(m, "BASS_MusicGetOrders", b->BASS_MusicGetOrders);
        Bind(m, "BASS_MusicGetOrderPosition", b->BASS_MusicGetOrderPosition);
        return b;
    });
}

// Pairs with one AcquireBass; a pointer from Get should not be used after the caller's own
// release.
void ReleaseBass() {
    gBinding.Release();
}

}  // namespace Tovi
