#!/usr/bin/env python3
"""The house's one rule: every room of src/ uses only the rooms below it.

A room is a folder of src/. Fails, naming the file, the line and what it takes, when
- a file includes a header of a room that is not below its own (up the order, or a room not listed here);
- a source file declares a global extern itself, or declares a function that another room's header declares:
  the way to call a room without including it;
- the headers of two rooms declare one function name (a header that declares another room's function by hand);
- two rooms define a function of one name at file scope, static or not, or hold files of one name: a reader, or
  a search, would take one for the other.
The rooms are listed here from the ground up; docs/code-map.md says why they stand in this order.
Usage: check_rooms.py [SOURCE_DIR]   (default: the checkout this script is in)
"""
import os
import re
import sys

ROOMS = [
    "messages",       # the program's messages: includes nothing of the program's
    "gl11_webgl",     # the browser build's OpenGL 1.1 subset
    "platform",       # the window toolkit and the system calls
    "texture",        # the TGA reader, the texture catalogue and search
    "texture_maker",  # the texture files painted
    "scene",          # geometry, display lists, placement
    "nav",            # camera, height grid, tour: reports what happens
    "render",         # the frame from a view point, the light, fog and switches
    "overlay",        # what is drawn over the frame: help, hint, notices
    "app",            # start-up, key table, frames, what the rooms report told to the person
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
RAW_TEXT = re.compile(r'\bR"([^(\s]*)\((.*?)\)\1"', re.S)  # R"(...)": shader sources and the like
TEXT = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')
# A function declared without a body: return type, name, parameters, semicolon. Calls have no type before the name.
DECLARATION = re.compile(r'(?:^|[;{}])\s*(?:extern\s+)?(?:(?:const|unsigned|signed|static|inline|struct)\s+)*'
                         r'([A-Za-z_][\w:<>]*)[\s*&]+([A-Za-z_]\w*)\s*\([^;{}]*\)\s*(?:const\s*)?;', re.M)
# Statements that only look like a declaration: a keyword where the type or the name would stand.
KEYWORDS = {"return", "else", "if", "while", "for", "switch", "do", "case", "throw", "delete", "new", "goto", "sizeof",
            "typedef", "using"}
TYPES = {"void", "int", "char", "float", "double", "bool", "long", "short"}
# extern "C" gives a definition C linkage; any other extern in a source file declares another file's name.
LOCAL_EXTERN = re.compile(r'(?:^|[;{}])\s*extern\s+(?!")', re.M)
# A function defined: return type, name, parameters, then its body.
DEFINITION = re.compile(r'(?:^|[;{}])\s*(?:template\s*<[^;{}]*>\s*)?'
                        r'(?:(?:const|constexpr|unsigned|signed|static|inline|struct|extern\s*" ")\s+)*'
                        r'([A-Za-z_][\w:<>]*)[\s*&]+([A-Za-z_]\w*)\s*\([^;{}]*\)\s*(?:const\s*)?\{', re.M)
# Braces that open no scope of their own: extern "C" and namespace blocks.
OPEN_BLOCK = re.compile(r'(?:extern\s*" "|namespace(?:\s+\w+)?)\s*$')
PREPROCESSOR = re.compile(r'^\s*#.*(?:\\\n.*)*', re.M)


def room_of(path, src):
    return os.path.relpath(path, src).split(os.sep)[0]


def files_of(src):
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                yield os.path.join(folder, name)


def line_at(text, offset):
    return text.count("\n", 0, offset) + 1


def blanked(text):
    """Comments and the insides of literals blanked (their quotes kept), newlines kept: offsets still give lines."""
    text = RAW_TEXT.sub(lambda m: re.sub(r'[^\n"]', ' ', m.group(0)), text)
    text = COMMENT.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)
    return TEXT.sub(lambda m: m.group(0)[0] + ' ' * (len(m.group(0)) - 2) + m.group(0)[-1], text)


def declarations(code):
    """(offset, name) of each function declared without a body; statements that only look alike are left out."""
    for match in DECLARATION.finditer(code):
        if match.group(1) not in KEYWORDS and match.group(2) not in KEYWORDS | TYPES:
            yield match.start(2), match.group(2)


def file_scope(code):
    """For each offset of code, whether it stands outside every function, class and initializer."""
    outside = bytearray(len(code) + 1)
    depth, blocks = 0, []
    for i, c in enumerate(code):
        outside[i] = depth == 0
        if c == "{":
            block = OPEN_BLOCK.search(code, max(0, i - 40), i) is not None
            blocks.append(block)
            depth += 0 if block else 1
        elif c == "}" and blocks:
            depth -= 0 if blocks.pop() else 1
    outside[len(code)] = depth == 0
    return outside


def definitions(code):
    """(offset, name) of each function defined at file scope."""
    code = PREPROCESSOR.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), code)
    outside = file_scope(code)
    for match in DEFINITION.finditer(code):
        if outside[match.start(2)] and match.group(1) not in KEYWORDS and match.group(2) not in KEYWORDS | TYPES:
            yield match.start(2), match.group(2)


def twice_named(src, texts):
    """Faults for a function name defined, or a file name held, in more than one room."""
    defined, held = {}, {}
    for path, text in sorted(texts.items()):
        room, where = room_of(path, src), os.path.relpath(path, src)
        held.setdefault(os.path.basename(path), {}).setdefault(room, where)
        code = blanked(text)
        for offset, name in definitions(code):
            defined.setdefault(name, {}).setdefault(room, f"{where}:{line_at(code, offset)}")
    for kind, names in (("function", defined), ("file", held)):
        for name, rooms in sorted(names.items()):
            if len(rooms) > 1:
                yield f"{name}: a {kind} name of {len(rooms)} rooms: {', '.join(sorted(rooms.values()))}"


def header_functions(src, texts):
    """Function name -> the rooms whose headers declare it."""
    declared = {}
    for path, text in texts.items():
        if path.endswith(".h"):
            for _, name in declarations(blanked(text)):
                declared.setdefault(name, set()).add(room_of(path, src))
    return declared


def include_faults(path, text, src, rank):
    room = room_of(path, src)
    for match in INCLUDE.finditer(text):
        target = match.group(1)
        if "/" not in target:
            continue  # a header of the file's own folder
        other = target.split("/")[0]
        if other == room:
            continue
        where = f"{os.path.relpath(path, src)}:{line_at(text, match.start())}"
        if other not in rank:
            yield f"{where}: includes {target}, of {other}, which is no room of the order"
        elif rank[other] > rank[room]:
            yield f"{where}: includes {target}: {other} stands above {room}"


def declaration_faults(path, text, src, declared):
    if not path.endswith(".cpp"):
        return
    room = room_of(path, src)
    code = blanked(text)
    for match in LOCAL_EXTERN.finditer(code):
        yield (f"{os.path.relpath(path, src)}:{line_at(code, match.end())}: declares an extern name itself; "
               "a global is declared in its owner's header")
    for offset, name in declarations(code):
        owners = declared.get(name, set()) - {room}
        if owners and room not in declared.get(name, set()):
            yield (f"{os.path.relpath(path, src)}:{line_at(code, offset)}: declares {name}, a function of "
                   f"{', '.join(sorted(owners))}, itself instead of including its header")


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    src = os.path.join(top, "src")
    rank = {room: i for i, room in enumerate(ROOMS)}
    print("rooms, from the ground up: " + " < ".join(ROOMS))
    texts = {}
    for path in files_of(src):
        with open(path, encoding="utf-8") as f:
            texts[path] = f.read()
    faults = [f"{room_of(p, src)}: no room of the order" for p in texts if room_of(p, src) not in rank]
    faults = sorted(set(faults)) if texts else [f"{src}: no source file to check"]
    declared = header_functions(src, texts)
    faults += [f"{name}: declared in the headers of {' and '.join(sorted(rooms))}"
               for name, rooms in sorted(declared.items()) if len(rooms) > 1]
    for path, text in sorted(texts.items()):
        if room_of(path, src) in rank:
            faults += include_faults(path, text, src, rank)
            faults += declaration_faults(path, text, src, declared)
    faults += twice_named(src, texts)
    for fault in faults:
        print(fault)
    print(f"rooms: {len(texts)} files, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
