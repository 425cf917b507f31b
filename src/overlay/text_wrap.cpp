// Text broken onto lines of a width: after spaces and folder separators; paths that still need too many lines give up
// their middle folders, never their last part.
#include "overlay/overlay_text.h"

#include <algorithm>

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The text cut after each space, and with atFolders after each folder separator too: every piece may end a line.
std::vector<std::string> breakPieces(const std::string &text, bool atFolders)
{
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i + 1 < text.size(); i++) {
        pieces.back() += text[i];
        bool breaksAfter = text[i + 1] != ' ' && (text[i] == ' ' || (atFolders && isSeparator(text[i])));
        if (breaksAfter)
            pieces.emplace_back();
    }
    if (!text.empty())
        pieces.back() += text.back();
    return pieces;
}

std::string withoutTrailingSpaces(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Greedy: each line takes words while they fit, a word longer than a line its folders; the lines keep their
// spaces, so that together they are the text.
std::vector<std::string> greedyLines(const std::string &text, float width, FontSize size)
{
    std::vector<std::string> lines;
    std::string line;
    auto add = [&](const std::string &piece) {
        if (!line.empty() && textWidth(withoutTrailingSpaces(line + piece), size) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += piece;
    };
    for (const std::string &word : breakPieces(text, false)) {
        if (textWidth(withoutTrailingSpaces(word), size) <= width) {
            add(word);
            continue;
        }
        for (const std::string &piece : breakPieces(word, true))
            add(piece);
    }
    lines.push_back(line);
    return lines;
}

// As drawn: no trailing spaces, and a piece wider than a whole line shortened in its middle.
std::vector<std::string> shownLines(const std::vector<std::string> &lines, float width, FontSize size)
{
    std::vector<std::string> shown;
    for (const std::string &line : lines)
        shown.push_back(elideToWidth(withoutTrailingSpaces(line), width, size));
    return shown;
}

// A word with folders: its parts, each with the separator that ends it, and how many middle folders are left out.
struct PathWord {
    std::vector<std::string> parts;
    size_t dropped = 0;
    size_t droppable() const { return parts.size() > 2 ? parts.size() - 2 - dropped : 0; }
    std::string shown() const
    {
        if (dropped == 0)
            return join(0, parts.size());
        size_t kept = parts.size() - 2 - dropped, head = 1 + (kept + 1) / 2, tail = 1 + kept / 2;
        std::string marker = "…" + std::string(1, parts[head - 1].back());
        return join(0, head) + marker + join(parts.size() - tail, parts.size());
    }
    std::string join(size_t from, size_t to) const
    {
        std::string text;
        for (size_t i = from; i < to; i++)
            text += parts[i];
        return text;
    }
};

// The text cut at its spaces, each word split at its separators.
std::vector<PathWord> words(const std::string &text)
{
    std::vector<PathWord> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = std::min(text.find(' ', start), text.size());
        PathWord word;
        std::string part;
        for (size_t i = start; i < end; i++) {
            part += text[i];
            if (isSeparator(text[i]) && i + 1 < end) {
                word.parts.push_back(part);
                part.clear();
            }
        }
        word.parts.push_back(part);
        out.push_back(word);
        start = end + 1;
    }
    return out;
}

std::string joinWords(const std::vector<PathWord> &all)
{
    std::string text;
    for (size_t i = 0; i < all.size(); i++)
        text += (i > 0 ? " " : "") + all[i].shown();
    return text;
}

// The words once the path with the most folders left has given up its middle one, steps times over.
std::vector<PathWord> shortened(std::vector<PathWord> all, size_t steps)
{
    for (; steps > 0; steps--) {
        auto longest = std::max_element(all.begin(), all.end(), [](const PathWord &a, const PathWord &b) {
            return a.droppable() < b.droppable();
        });
        longest->dropped++;
    }
    return all;
}

} // namespace

std::vector<std::string> wrapToWidth(const std::string &text, float width, FontSize size, int maxLines)
{
    maxLines = std::max(1, maxLines);
    std::vector<std::string> lines = greedyLines(text, width, size);
    std::vector<PathWord> all = words(text);
    size_t droppable = 0;
    for (const PathWord &word : all)
        droppable += word.droppable();
    if ((int)lines.size() > maxLines && droppable > 0) {
        // The fewest folders dropped that let the text fit, found by halving: a path of a thousand folders costs
        // ten wraps, not a thousand.
        size_t fewest = 1, most = droppable;
        while (fewest < most) {
            size_t middle = (fewest + most) / 2;
            if ((int)greedyLines(joinWords(shortened(all, middle)), width, size).size() <= maxLines)
                most = middle;
            else
                fewest = middle + 1;
        }
        lines = greedyLines(joinWords(shortened(all, fewest)), width, size);
    }
    if ((int)lines.size() > maxLines) {
        // Past all that, the last line holds the rest, its middle shortened: it keeps the end of the text.
        std::string rest;
        for (size_t i = maxLines - 1; i < lines.size(); i++)
            rest += lines[i];
        lines.resize(maxLines - 1);
        lines.push_back(rest);
    }
    return shownLines(lines, width, size);
}
