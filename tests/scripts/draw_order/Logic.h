// A class split over sources of other names: Roll is defined in LogicPowers.cc.
#pragma once
#include "Twister.h"

class Logic {
public:
    int Roll();
    virtual int Chance() { return 50; }
    virtual ~Logic() = default;

protected:
    Twister mRng{7};
};

// Its override draws: a call of the base's may draw.
class LuckyLogic : public Logic {
public:
    int Chance() override;
};
