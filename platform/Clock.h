#pragma once
// The program's millisecond stamps: 0..59,999, wrapping every minute (a difference of two
// stamps adds 60,000 when the later one is the smaller). Taken from a monotonic clock, so a
// change of the wall clock fires no time-out.

// The stamp of the monotonic clock now.
int SteadyClockStamp();
