// The notices and the start-up hint on the loop clock: what is kept, when each goes, and the repaint that takes it.
#include "overlay/overlay_text.h"
#include "overlay/overlay.h"

#include "messages/messages.h"
#include "platform/toolkit.h"

#include <algorithm>

namespace {

struct Notice {
    std::string text;
    double endTime; // loop seconds
};

enum HintState { hintWaiting, hintRunning, hintOver };

std::vector<Notice> notices; // oldest first, at most maxNotices
int hintState = hintWaiting; // the hint starts with the first frame the overlay draws
double hintEnd = 0;          // loop seconds, once running

} // namespace

std::string fillPlaceholder(const std::string &format, const std::string &text)
{
    std::string filled = format;
    size_t at = filled.find("%s");
    return at == std::string::npos ? filled : filled.replace(at, 2, text);
}

void showNotice(const std::string &text)
{
    if (!overlayOn)
        return;
    double end = loopSeconds() + noticeSeconds;
    // The same notice again (a held key against a wall) stays one line and lasts longer.
    if (!notices.empty() && notices.back().text == text)
        notices.pop_back();
    notices.push_back({text, end});
    if ((int)notices.size() > maxNotices)
        notices.erase(notices.begin());
    requestRepaint();
}

void noteFullscreen(int on) { showNotice(on ? tr("Fullscreen") : tr("Back to the window")); }

void passNoticeTime(double now)
{
    if (hintState == hintWaiting) {
        hintState = hintRunning;
        hintEnd = now + hintSeconds;
    }
    notices.erase(std::remove_if(notices.begin(), notices.end(), [now](const Notice &n) { return n.endTime <= now; }),
                  notices.end());
    if (hintState == hintRunning && hintEnd <= now)
        hintState = hintOver;
}

int hintDrawn() { return hintState == hintRunning; }

void endHint() { hintState = hintOver; }

std::vector<std::string> noticeTexts()
{
    std::vector<std::string> texts;
    for (const Notice &n : notices)
        texts.push_back(n.text);
    return texts;
}

// The window sleeps until then, never polls.
void scheduleNextChange()
{
    double next = noScheduledRepaint;
    for (const Notice &n : notices)
        next = next == noScheduledRepaint ? n.endTime : std::min(next, n.endTime);
    if (hintState == hintRunning)
        next = next == noScheduledRepaint ? hintEnd : std::min(next, hintEnd);
    if (next == noScheduledRepaint)
        cancelScheduledRepaint();
    else
        scheduleRepaint(next);
}

int hintShown() { return overlayOn && hintState != hintOver && !(hintState == hintRunning && hintEnd <= loopSeconds()); }

std::vector<std::string> noticesShown()
{
    std::vector<std::string> shown;
    for (const Notice &n : notices) {
        if (overlayOn && n.endTime > loopSeconds())
            shown.push_back(n.text);
    }
    return shown;
}
