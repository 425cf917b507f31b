#!/usr/bin/env python3
"""Writes the catalogue fuzzer's seed corpus: a small well-formed message catalogue (.mo) in both byte orders, and
the crafted ones whose table entries all name one long string, which a reader without bounds would read once per
entry (a 1 MB file naming one 4 KB string 1,000 times; a 16 MB file naming one 8 MB string 1,000,000 times).
Usage: make_catalogue_seeds.py OUTPUT_FOLDER"""
import os
import struct
import sys

MAGIC = 0x950412de


def catalogue(entries, order='<'):
    """A .mo file as msgfmt lays it out: header, originals table, translations table, then each string once."""
    count = len(entries)
    originals = 28
    translations = originals + 8 * count
    strings = translations + 8 * count
    tables, pool = ([], []), b''
    for entry in entries:
        for side, text in enumerate(entry):
            tables[side].append(struct.pack(order + 'II', len(text), strings + len(pool)))
            pool += text + b'\0'
    header = struct.pack(order + 'IIIIIII', MAGIC, 0, count, originals, translations, 0, 0)
    return header + b''.join(tables[0]) + b''.join(tables[1]) + pool


def shared_string(count, text_length, size=0):
    """count entries in one table that serves as both, each naming the same string of text_length bytes; the file
    padded to size bytes."""
    table = 28
    text = table + 8 * count
    header = struct.pack('<IIIIIII', MAGIC, 0, count, table, table, 0, 0)
    body = header + struct.pack('<II', text_length, text) * count + b'x' * text_length + b'\0'
    return body + b'\0' * max(0, size - len(body))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    entries = [(b'', b'Content-Type: text/plain; charset=UTF-8\n'),
               (b'cannot create the OpenGL window', 'impossible de créer la fenêtre OpenGL'.encode()),
               (b'one file\0%d files', b'un fichier\0%d fichiers'),
               (b'%s: %d textures', b'%s : %d textures')]
    seeds = {'small.mo': catalogue(entries), 'small_big_endian.mo': catalogue(entries, '>'),
             'shared_1mb.mo': shared_string(1000, 4096, 1000000),
             'shared_16mb.mo': shared_string(1000000, 8000000)}
    for name, data in seeds.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)


main()
