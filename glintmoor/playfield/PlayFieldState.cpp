/*
 * Creates the one shared state on first use.
 */
#include "glintmoor/playfield/PlayFieldState.h"

namespace Tovi {

PlayFieldState& GetPlayFieldState() {
    static PlayFieldState state;
    return state;
}

}  // namespace Tovi
