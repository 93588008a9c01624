#pragma once

#include <QString>

class HandOver;

// A picture of every frame of a hand-over at half size, in order, each under
// a line with its time from the hand-over's first event and its faults (bad
// frames framed in red), with the hand-over's events on top.
bool writeContactSheet(const HandOver& handOver, const QString& file);
