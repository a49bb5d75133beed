#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "glintmoor/playfield/Ball.h"
#include "tovi/core/CountedRef.h"

namespace Tovi {

class AIMgr;
class Mover;
class PegInfo;

// A trial ball of the computer player's shot search: a moving ball that is never counted as
// stuck. It records its path and the steps of its first contacts, keeps private copies of the
// objects that carry logic, and scores every peg it hits the way the rules would (peg values,
// the fever multiplier, the green-peg powers and the time bomb).
class AIBall : public Ball {
public:
    // What every trial ball of a running search shares: the search, its current simulation step,
    // the current player's power kind, whether that player holds a running counter of it, and the
    // skill (0 normal, 1 hard, 10 master).
    struct SearchContext {
        AIMgr* search = nullptr;
        int32_t step = 0;
        int32_t powerKind = 0;
        bool powerHeld = false;
        int32_t skill = 0;
    };
    static SearchContext& Context();

    AIBall();
    ~AIBall() override;
    void Update() override;
    void OnCollision(PhysObj* other) override;
    bool CanCollideWith(PhysObj* other) override;

    // Reads the trial's private logic objects from the search's kept bytes, the shared movers
    // registered first so that the copies ride on them; bytes that cannot be read leave the trial
    // without them.
    void LoadLogicObjects(const std::vector<uint8_t>& bytes, std::vector<CountedRef<Mover>>& sharedMovers);
    // The green-peg powers and the time bomb inside the trial.
    void SplitMultiball(PhysObj* greenPeg);
    void CopyStateFrom(const AIBall& other);
    void BlastAround(PhysObj* greenPeg);
    void LightNearestOranges(PhysObj* greenPeg);
    void EvaluateBomb();
    // The value of a counted peg of a type: by kind and power, times the fever multiplier of the
    // trial's oranges left, at most 10000 (the lucky spin's green is neither multiplied nor capped).
    int32_t PegValue(int32_t pegType);

    float angle = 0;
    int32_t orangeLeft = 0;
    int32_t score = 0;
    int32_t valueSum = 0;
    int32_t orangesHit = 0;
    int32_t firstContactStep = -1;
    int32_t secondContactStep = -1;
    int32_t firstPegStep = -1, secondPegStep = -1;
    int32_t firstOrangeStep = -1, secondOrangeStep = -1;
    int32_t firstGreenStep = -1;
    // Pegs hit in this trial, with the step of each (or a crumble peg's count). Looked up only,
    // never walked, so the keys' order plays no part.
    std::map<const PegInfo*, int32_t> hits;
    std::vector<std::pair<float, float>> path;
    // 0 flying, 1 finished (leaves the collision manager at the next step), 2 removed.
    uint8_t finished = 0;
    bool coverBonusGiven = false;
    int32_t bestBombScore = -1;
    int32_t bombStep = -1;
    int32_t bombOrangeLeft = 100;
    bool firstContactMoving = false;
    bool unpredictable = false;
    std::vector<CountedRef<PhysObj>> own;
    std::vector<uint8_t> ownContact;
    AIBall* partner = nullptr;
    bool isClone = false;
    // A private copy of the launcher turned to this trial's angle: the ball leaves the muzzle
    // against the launcher's tip as the fired ball does. Its contacts are not the trial's.
    CountedRef<PhysObj> launcher;
    bool launcherContact = false;

private:
    // Hit scoring; reactLogic: a contact in the trial's own world (a peg of the real field handed
    // over by a power is scored only).
    void Hit(PhysObj* other, bool reactLogic);
    void ScorePeg(PhysObj* peg);
    void UpdateOwnContacts();
    int32_t contacts = 0;
    int32_t orangeHits = 0;
};

}  // namespace Tovi
