/*
 * Builds a level record and settles its intro title when none was given.
 */
#include "glintmoor/playfield/LevelInfo.h"

namespace Tovi {

LevelInfo::LevelInfo() = default;

LevelInfo::~LevelInfo() = default;

std::string LevelInfo::GetIntroTitle() const {
    return mIntroTitle.empty() ? std::string(kDefaultIntroTitle) : mIntroTitle;
}

}  // namespace Tovi
