// Key scripts: key names, "idle" turns and "NAME*N" repeats, played on the headless toolkit by the tools and tests.
#pragma once

#include "platform/toolkit.h"

#include "arguments.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

const int idleCode = -1; // script code of one idle turn
const int helpKeyCode = -2; // script code of F1, which goes outside the key table

struct ScriptStep {
    int code;  // key code, or idleCode
    int count; // how many times in a row, 1 or more
};

struct NamedKey {
    const char *name;
    int code;
};

// Escape has no name here: it would end the process.
const NamedKey namedKeys[] = {
    {"Up", keyUp}, {"Down", keyDown}, {"Left", keyLeft}, {"Right", keyRight},
    {"Return", keyReturn}, {"space", keySpace}, {"Tab", keyTab}, {"idle", idleCode}, {"F1", helpKeyCode},
};

inline int scriptCode(const std::string &name) // key code, idleCode for "idle", 0 for an unknown name
{
    for (const NamedKey &key : namedKeys)
        if (name == key.name)
            return key.code;
    // The characters the toolkit delivers to the key table: digits and letters of both cases.
    if (name.size() == 1 && isalnum((unsigned char)name[0]))
        return name[0];
    return 0;
}

const long maxRepeat = 1000000; // largest N of "NAME*N"

enum StepReading { stepRead, stepUnknownName, stepBadRepeat };

inline StepReading readStep(const std::string &token, ScriptStep &step) // "NAME" or "NAME*N", N 1..maxRepeat; what is wrong
{
    size_t star = token.find('*');
    step.code = scriptCode(token.substr(0, star));
    if (step.code == 0)
        return stepUnknownName;
    long count = 1;
    if (star != std::string::npos && !parseWholeNumber(token.substr(star + 1), 1, maxRepeat, count))
        return stepBadRepeat;
    step.count = (int)count;
    return stepRead;
}

inline bool parseStep(const std::string &token, ScriptStep &step) // readStep succeeded
{
    return readStep(token, step) == stepRead;
}

// Each press is followed by the repaint it asks for, as the window loop would draw it.
inline void pressKey(int key, int times = 1) // key code (a character, keyUp, ...), times in a row
{
    for (int i = 0; i < times; i++) {
        injectKey(key);
        pumpEvents();
    }
}

inline void pressKeys(const std::string &keys) // each character as one pressKey
{
    for (char key : keys)
        pressKey(key);
}

inline void pressF1(int times = 1) // F1 as the window delivers it, each press followed by its repaint
{
    for (int i = 0; i < times; i++) {
        injectHelpKey();
        pumpEvents();
    }
}

inline void playStep(const ScriptStep &step) // keys as pressKey plays them
{
    if (step.code == helpKeyCode) {
        pressF1(step.count);
        return;
    }
    if (step.code != idleCode) {
        pressKey(step.code, step.count);
        return;
    }
    for (int i = 0; i < step.count; i++)
        idleTurn();
}

inline bool parseScript(const std::string &script, std::vector<ScriptStep> &steps) // blank-separated steps; false on a bad one
{
    std::istringstream words(script);
    std::string word;
    ScriptStep step;
    steps.clear();
    while (words >> word) {
        if (!parseStep(word, step))
            return false;
        steps.push_back(step);
    }
    return true;
}
