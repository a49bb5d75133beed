/*
 * Defines one global variable per entry of the resource list and fills, reads and clears them by
 * id. An id indexes both the table of entries and the table of variable addresses, and the entry's
 * kind tells which type the untyped address is cast back to. Extraction goes group by group: the
 * manager is asked for each resource by name and the answer is stored in its variable, which stays
 * null, or 0 for a sound, until then.
 */
#include "glintmoor/app/ResourceIds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tovi/core/TuningValues.h"
#include "tovi/graphics/SharedImageHandle.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/widgets/ResourceManagerException.h"

namespace Tovi {

// The kind given in the list is pasted onto the macro's name and so picks the variable's type: an
// Image entry becomes a MemoryImage pointer, a Sound entry an int.
#define ZUBO_RESOURCE_DEF_Image(name) MemoryImage* name = nullptr;
#define ZUBO_RESOURCE_DEF_Sound(name) int name = 0;
#define ZUBO_RESOURCE_DEF_Font(name) Font* name = nullptr;
#define ZUBO_RESOURCE_DEF(name, kind, group) ZUBO_RESOURCE_DEF_##kind(name)
ZUBO_RESOURCE_LIST(ZUBO_RESOURCE_DEF)
#undef ZUBO_RESOURCE_DEF

namespace {

// Expanded from the same list as the variables, so the addresses stand in list order. The address
// loses its type here; each use must cast it back by the entry's kind, or it would write a pointer
// over an int.
void* const kVariables[] = {
#define ZUBO_RESOURCE_ADDR(name, kind, group) static_cast<void*>(&name),
    ZUBO_RESOURCE_LIST(ZUBO_RESOURCE_ADDR)
#undef ZUBO_RESOURCE_ADDR
};
static_assert(sizeof(kVariables) / sizeof(kVariables[0]) == kResourceCount);

bool InRange(int id) {
    return id >= 0 && id < kResourceCount;
}

// Each group's ids in the order of their names, byte by byte (IMAGE_CHR_CHARACTER10 before
// IMAGE_CHR_CHARACTER2).
const std::array<std::vector<int>, kResourceGroupCount>& GroupsByName() {
    // Sorted once, on the first call, and shared by all later ones; the language makes this
    // initialisation of a local static safe across threads.
    static const auto groups = [] {
        std::array<std::vector<int>, kResourceGroupCount> out;
        for (const ResourceEntry& e : kResourceTable) out[static_cast<int>(e.group)].push_back(e.id);
        for (auto& ids : out)
            std::sort(ids.begin(), ids.end(), [](int a, int b) {
                return std::strcmp(kResourceTable[a].name, kResourceTable[b].name) < 0;
            });
        return out;
    }();
    return groups;
}

}  // namespace

std::string GetResourceIdName(int id) {
    return InRange(id) ? kResourceTable[id].name : std::string();
}

// Gives the address of the variable, not what it holds: for an image that is a MemoryImage**,
// whereas GetResourceById gives the MemoryImage* itself.
void* GetResourceVariable(int id) {
    return InRange(id) ? kVariables[id] : nullptr;
}

void* GetResourceById(int id) {
    if (!InRange(id)) return nullptr;
    switch (kResourceTable[id].kind) {
        case ResourceKind::Image:
            return *static_cast<MemoryImage**>(kVariables[id]);
        case ResourceKind::Font:
            return *static_cast<Font**>(kVariables[id]);
        case ResourceKind::Sound:
            // A sound's number travels inside the pointer and must be cast back, not dereferenced.
            // Sound 0 therefore looks the same as the null returned for an id out of range.
            return reinterpret_cast<void*>(static_cast<std::intptr_t>(*static_cast<int*>(kVariables[id])));
    }
    return nullptr;
}

// Stops at the first resource the manager throws for: variables set before it keep their new
// values, later ones in name order keep their old. Other kinds of exception pass through to the
// caller.
bool ExtractGroupResources(ResourceManager& manager, ResourceGroup group) {
    try {
        for (int id : GroupsByName()[static_cast<int>(group)]) {
            const ResourceEntry& e = kResourceTable[id];
            switch (e.kind) {
                case ResourceKind::Image: {
                    // The handle ends with this case while the variable keeps a plain pointer, so
                    // the variable itself does not hold the image.
                    SharedImageHandle handle = manager.GetImageThrow(e.name);
                    *static_cast<MemoryImage**>(kVariables[id]) = handle.GetMemoryImage();
                    break;
                }
                case ResourceKind::Sound:
                    *static_cast<int*>(kVariables[id]) = manager.GetSoundThrow(e.name);
                    break;
                case ResourceKind::Font:
                    *static_cast<Font**>(kVariables[id]) = manager.GetFontThrow(e.name);
                    break;
            }
        }
    } catch (const ResourceManagerException&) {
        return false;
    }
    return true;
}

// Resets only the variables; the manager is not involved and nothing is released here.
void ClearResourceVariables() {
    for (const ResourceEntry& e : kResourceTable) {
        switch (e.kind) {
            case ResourceKind::Image:
                *static_cast<MemoryImage**>(kVariables[e.id]) = nullptr;
                break;
            case ResourceKind::Sound:
                *static_cast<int*>(kVariables[e.id]) = 0;
                break;
            case ResourceKind::Font:
                *static_cast<Font**>(kVariables[e.id]) = nullptr;
                break;
        }
    }
}

// This and the entries below fix the group, which gives them one signature so that
// ExtractResourcesByName can keep them in a table.
bool ExtractInitResources(ResourceManager& m) {
    return ExtractGroupResources(m, ResourceGroup::Init);
}
bool ExtractLoadResources(ResourceManager& m) {
    return ExtractGroupResources(m, ResourceGroup::Load);
}
bool ExtractLoadingThreadResources(ResourceManager& m) {
    return ExtractGroupResources(m, ResourceGroup::LoadingThread);
}
bool ExtractInterfaceResources(ResourceManager& m) {
    return ExtractGroupResources(m, ResourceGroup::Interface);
}
bool ExtractIPResources(ResourceManager& m) {
    return ExtractGroupResources(m, ResourceGroup::IP);
}
bool ExtractMainMenuResources(ResourceManager& m) {
    return ExtractGroupResources(m, ResourceGroup::MainMenu);
}
bool ExtractLevelSelectResources(ResourceManager& m) {
    return ExtractGroupResources(m, ResourceGroup::LevelSelect);
}
bool ExtractHelpResources(ResourceManager& m) {
    return ExtractGroupResources(m, ResourceGroup::Help);
}
bool ExtractGameResources(ResourceManager& m) {
    return ExtractGroupResources(m, ResourceGroup::Game);
}
bool ExtractDialogResources(ResourceManager& m) {
    return ExtractGroupResources(m, ResourceGroup::Dialog);
}
bool ExtractCharacterResources(ResourceManager& m) {
    return ExtractGroupResources(m, ResourceGroup::Character);
}
bool ExtractLuckySpinResources(ResourceManager& m) {
    return ExtractGroupResources(m, ResourceGroup::LuckySpin);
}
bool ExtractStoryResources(ResourceManager& m) {
    return ExtractGroupResources(m, ResourceGroup::Story);
}

bool ExtractResourcesByName(ResourceManager& manager, const std::string& group) {
    // Each group's own entry, in the order of the groups.
    static bool (*const kByGroup[])(ResourceManager&) = {
        ExtractInitResources,        ExtractLoadResources,       ExtractLoadingThreadResources,
        ExtractInterfaceResources,   ExtractIPResources,         ExtractMainMenuResources,
        ExtractLevelSelectResources, ExtractHelpResources,       ExtractGameResources,
        ExtractDialogResources,      ExtractCharacterResources,  ExtractLuckySpinResources,
        ExtractStoryResources};
    // Checks the number of entries only. Their order must still follow kResourceGroupNames, as the
    // index of the matching name picks the function.
    static_assert(std::size(kByGroup) == kResourceGroupCount);
    for (int g = 0; g < kResourceGroupCount; ++g)
        if (group == kResourceGroupNames[g]) return kByGroup[g](manager);
    // An unknown group name gives the same false as a failed extraction.
    return false;
}

MemoryImage* LoadImageById(ResourceManager& manager, int id) {
    if (!InRange(id) || kResourceTable[id].kind != ResourceKind::Image) return nullptr;
    SharedImageHandle handle = manager.FindImage(kResourceTable[id].name);
    // The variable takes whatever the lookup gave, replacing its former value even when that is
    // null.
    auto** variable = static_cast<MemoryImage**>(kVariables[id]);
    *variable = handle.GetMemoryImage();
    return *variable;
}

void ReplaceImageById(ResourceManager& manager, int id, MemoryImage* image) {
    if (!InRange(id) || kResourceTable[id].kind != ResourceKind::Image) return;
    // Manager and variable change together, so a lookup by name and the global lead to the same
    // image.
    manager.SwapImage(kResourceTable[id].name, image);
    *static_cast<MemoryImage**>(kVariables[id]) = image;
}

void RegisterResourceIds() {
    // IMAGE_BRICK, for instance, is registered as IMAGE_BRICK_ID with its id as the value.
    for (const ResourceEntry& e : kResourceTable) RegisterTuningConstant(std::string(e.name) + "_ID", e.id);
}

}  // namespace Tovi
