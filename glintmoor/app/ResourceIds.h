// The game's resources by id: one variable per image, sound and font of the manifest, filled
// group by group from the resource manager, and lookups by number for data tables and tuning
// values.
#pragma once

#include <string>

#include "glintmoor/app/ResourceTable.h"

namespace Tovi {

class Font;
class MemoryImage;
class ResourceManager;

// The variables, named as the manifest's ids. All empty until their group is extracted; they
// point into the resource manager, which owns what they point to.
#define ZUBO_RESOURCE_VAR_Image(name) extern MemoryImage* name;
#define ZUBO_RESOURCE_VAR_Sound(name) extern int name;
#define ZUBO_RESOURCE_VAR_Font(name) extern Font* name;
#define ZUBO_RESOURCE_VAR(name, kind, group) ZUBO_RESOURCE_VAR_##kind(name)
ZUBO_RESOURCE_LIST(ZUBO_RESOURCE_VAR)
#undef ZUBO_RESOURCE_VAR

// The id's name; empty outside 0..RESOURCE_ID_MAX-1.
std::string GetResourceIdName(int id);
// The address of the id's variable (a MemoryImage**, int* or Font*); null for an id out of range.
void* GetResourceVariable(int id);
// The content of the id's variable: the image or font, or the sound id as a pointer-sized
// number; null for an id out of range.
void* GetResourceById(int id);

// Each copies the group's loaded resources into their variables, in byte-wise name order. False
// at the first resource that is not declared or not loaded (the manager records which); the
// variables set before keep their values.
bool ExtractInitResources(ResourceManager& manager);
bool ExtractLoadResources(ResourceManager& manager);
bool ExtractLoadingThreadResources(ResourceManager& manager);
bool ExtractInterfaceResources(ResourceManager& manager);
bool ExtractIPResources(ResourceManager& manager);
bool ExtractMainMenuResources(ResourceManager& manager);
bool ExtractLevelSelectResources(ResourceManager& manager);
bool ExtractHelpResources(ResourceManager& manager);
bool ExtractGameResources(ResourceManager& manager);
bool ExtractDialogResources(ResourceManager& manager);
bool ExtractCharacterResources(ResourceManager& manager);
bool ExtractLuckySpinResources(ResourceManager& manager);
bool ExtractStoryResources(ResourceManager& manager);
bool ExtractGroupResources(ResourceManager& manager, ResourceGroup group);
// The extractor of the group of that exact name (case counts); false for any other name.
bool ExtractResourcesByName(ResourceManager& manager, const std::string& group);

// Empties every variable (no image, font or sound): what they point to goes with the resource
// manager, and a later application must not find them.
void ClearResourceVariables();

// The image of the id, loaded when needed, also stored in its variable; null when the id is not
// an image, is not declared or cannot be loaded.
MemoryImage* LoadImageById(ResourceManager& manager, int id);
// The manager takes `image` (or none, which frees the resource's image) in place of the
// resource's contents, and the id's variable holds it. For an id that is not an image of this
// list nothing happens and the caller keeps the image.
void ReplaceImageById(ResourceManager& manager, int id, MemoryImage* image);

// Makes every id known to the tuning values as "<NAME>_ID" (IMAGE_BALL_ID is 192). The game's
// start-up calls it right after the framework's initialisation, before the manifest is read.
void RegisterResourceIds();

}  // namespace Tovi
