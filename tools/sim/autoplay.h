// The built-in player of the headless driver: needs no script. In play it
// reads the game's tables each pass and steers the ship away from bullets and
// beams, under whatever it can shoot.
#pragma once

#include <cstdint>
#include <vector>

// One pass of steering: -1, 0 or 1 along each axis, and whether slow is held.
struct AutoMove {
    int dx = 0;
    int dy = 0;
    bool slow = false;
};

struct Autoplay {
    bool saw_clear = false;  // the results screen has been reached
    bool finished = false;   // back on the title after a clear: the run may stop

    // Keys to hold on this pass, from the scene the game is in.
    void Keys(int pass, std::uint8_t keys[256]);

    // The move the ship should make now, from the live bullets, the beams, the
    // enemies and the boss. Also sets danger and unavoidable below.
    AutoMove ChooseMove();
    double danger = 0.0;       // cost of the chosen move's path; 0 when nothing is near it
    bool unavoidable = false;  // every path the player looked at runs into something

    // A bullet or the core of a beam as the player sees it.
    struct Threat {
        double x, y;    // now (a beam: one end of its core)
        double vx, vy;  // motion per frame (a beam: the other end of its core)
        double reach;   // distance below which it strikes the ship's centre
        bool beam;
    };

private:
    void PlayKeys(int pass, std::uint8_t keys[256]);
    void GatherThreats();

    std::vector<Threat> threats_;  // reused from pass to pass
    AutoMove last_move_;
    bool bomb_was_down_ = false;  // X held on the previous pass
    int bomb_hold_left_ = 0;      // passes the held bomb still has to run
};
