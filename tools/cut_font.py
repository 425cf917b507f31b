#!/usr/bin/python3
"""Cuts DejaVu Sans down to the characters Vorlane writes, for the page: every character of the program's English
strings (each string literal of the sources, as xgettext --extract-all finds them) and of the message catalogues
(po/*.po), the digits, printable ASCII and U+FFFD, the mark drawn for a character the font lacks. Taken from the files, never listed
by hand, so a new message keeps its letters. Runs with Debian's python3 and python3-fonttools.
Usage: cut_font.py FONT OUTPUT TOP_FOLDER"""
import glob
import os
import subprocess
import sys
import tempfile

from fontTools import subset

ESCAPES = {'n': '\n', 't': '\t', '"': '"', '\\': '\\', 'r': '\r', 'a': '\a', 'b': '\b', 'f': '\f', 'v': '\v'}


def quoted_text(line):
    """The text of a catalogue line's quoted string, escapes undone."""
    body = line[line.index('"') + 1:line.rindex('"')]
    text, i = [], 0
    while i < len(body):
        if body[i] == '\\' and i + 1 < len(body):
            text.append(ESCAPES.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            text.append(body[i])
            i += 1
    return ''.join(text)


def catalogue_text(path):
    """Every msgid and msgstr of a .po or .pot file, comments left out."""
    with open(path, encoding='utf-8') as catalogue:
        return ''.join(quoted_text(line) for line in catalogue
                       if not line.startswith('#') and '"' in line)


def source_strings(top):
    """Every string literal of the program's sources, through xgettext --extract-all."""
    sources = sorted(os.path.join(folder, name) for folder, _, names in os.walk(os.path.join(top, 'src'))
                     for name in names if name.endswith(('.cpp', '.h')))
    with tempfile.TemporaryDirectory() as scratch:
        pot = os.path.join(scratch, 'all.pot')
        subprocess.run(['xgettext', '--from-code=UTF-8', '--language=C++', '--extract-all', '--force-po',
                        '-o', pot] + sources, check=True, stderr=subprocess.DEVNULL)
        return catalogue_text(pot)


def characters(top):
    text = source_strings(top)
    for path in sorted(glob.glob(os.path.join(top, 'po', '*.po'))):
        text += catalogue_text(path)
    text += '0123456789\ufffd'
    # Paths and option values typed in the page's address reach the notices as they were typed: printable ASCII
    # stays whole, so a folder's name draws as on the desktop.
    text += ''.join(chr(c) for c in range(0x20, 0x7F))
    return sorted(set(ord(c) for c in text if c >= ' '))


def main():
    if len(sys.argv) != 4:
        print(__doc__.split('\n')[-1], file=sys.stderr)
        return 2
    font_path, output, top = sys.argv[1:]
    options = subset.Options()
    # The overlay rasterises outlines by their advances, unhinted and unkerned: the hinting and the layout tables go.
    # The names stay, with the licence's.
    options.name_IDs = ['*']
    options.notdef_outline = True
    options.hinting = False
    options.layout_features = []
    options.drop_tables += ['GSUB', 'GPOS', 'GDEF', 'MATH', 'FFTM']
    font = subset.load_font(font_path, options)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=characters(top))
    cutter.subset(font)
    subset.save_font(font, output, options)
    return 0


if __name__ == '__main__':
    sys.exit(main())
