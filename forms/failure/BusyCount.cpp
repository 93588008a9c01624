/*
 * Counts up from zero, formatting the counter as whole-number text and reading it back each step;
 * target 2 takes 3 tests and 2 increments.
 */
#include "forms/failure/BusyCount.h"

#include <QString>

BusyCount countThroughText(double target) {
    BusyCount done;
    double counter = 0;
    for (;;) {
        ++done.tests;
        if (QString::number(counter, 'f', 0).toDouble() == target) {
            break;
        }
        counter = QString::number(counter, 'f', 0).toDouble() + 1;
        ++done.increments;
    }
    return done;
}
