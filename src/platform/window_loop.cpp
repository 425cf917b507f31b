// The event loop's turn both real windows run: repaints at once, idle turns paced to the display, a sleep with no
// timeout while nothing moves (or until a scheduled repaint), nothing drawn while hidden, and the loop clock that
// stands still meanwhile.
#include "platform/toolkit.h"

#include <cstdio>

static const double unsyncedFrameRate = 60; // frames per second of idle turns when swaps do not wait for the display
static const double scheduleMargin = 0.001; // seconds slept past a scheduled repaint, so one wake-up finds it due

static double frameInterval = 1 / unsyncedFrameRate; // seconds between idle turns; the display's period with sync
static double nextFrameTime = 0;   // steadySeconds when the next idle turn is due
static double pausedSeconds = 0;   // time the loop clock lost while the window was hidden
static double hiddenSince = -1;    // steadySeconds when the window was found hidden; -1 while it is shown

void setDisplayRate(double hertz) { frameInterval = 1 / hertz; }

// The loop clock leaves out the time the window spends hidden, so whatever it paces resumes where it stopped.
static void noteShown(int shown)
{
    double now = steadySeconds();
    if (!shown && hiddenSince < 0)
        hiddenSince = now;
    if (shown && hiddenSince >= 0) {
        pausedSeconds += now - hiddenSince;
        hiddenSince = -1;
    }
}

double loopSeconds() { return (hiddenSince >= 0 ? hiddenSince : steadySeconds()) - pausedSeconds; }

// One idle turn when it is due; returns the seconds until the next one.
static double paceIdleTurn()
{
    double now = steadySeconds();
    if (now >= nextFrameTime) {
        idleTurn();
        nextFrameTime += frameInterval;
        // Late by a whole frame (slow frames, or the first turn): keep no backlog.
        if (nextFrameTime < now)
            nextFrameTime = now + frameInterval;
    }
    return nextFrameTime - steadySeconds();
}

// Nothing to animate: sleep until an event, or until the scheduled repaint is due.
static void sleepUntilEventOrSchedule()
{
    double due = scheduledRepaint();
    if (due == noScheduledRepaint) {
        waitForEvents(-1);
        return;
    }
    double wait = due - loopSeconds();
    waitForEvents(wait > 0 ? wait + scheduleMargin : 0);
}

// Hidden: nothing is drawn and the sleep lasts until an event (being shown again is one). Shown: repaints at once,
// idle turns on their schedule, and between them a sleep that any event cuts short.
void loopTurn()
{
    int shown = windowShown();
    noteShown(shown);
    if (!shown) {
        waitForEvents(-1);
        return;
    }
    serviceScheduledRepaint();
    serviceRepaint();
    int idle = idleWanted();
    double wait = idle ? paceIdleTurn() : 0;
    fflush(stdout);
    if (!idle)
        sleepUntilEventOrSchedule();
    else
        waitForEvents(wait > 0 ? wait : 0);
}
