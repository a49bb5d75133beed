#pragma once

#include <string>

namespace Tovi {

// A base level of the player's own: a file in the player's folder under the base level's name,
// which every level then stands on in place of the game's own.
class OwnBaseLevel {
public:
    // Checks the player's own copy of the base level at name, once, before any level is played;
    // nothing when the player has none. One that cannot be played (no regular file, unreadable,
    // larger than a level, damaged, made by a later version) is moved aside under a name that
    // says so (".unreadable", ".newer"), never read when it is no regular file, and the player is
    // told, with where it is kept; the levels then stand on the game's own. True when such a file
    // stays in the way (it could not be moved): the levels must pass over it.
    static bool Check(const std::string& name);
};

}  // namespace Tovi
