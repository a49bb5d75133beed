// Read with draw_order_fixture.cc by tests/scripts/draw_order.sh, never compiled.
#include "Logic.h"

int Logic::Roll() { return mRng.Next() % 6; }

int LuckyLogic::Chance() { return mRng.Next() % 100; }
