#pragma once

// The pause before the prompt of the black screen: counting to a target
// through decimal text, with no time base, so that it lasts as long as the
// machine needs for the work.
struct BusyCount {
    long tests{0};
    long increments{0};
};

BusyCount countThroughText(double target);
