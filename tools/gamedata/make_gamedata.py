#!/usr/bin/env python3
"""Writes the synthetic demo game folder (and optionally the program folder's list files).

  make_gamedata.py --game DIR [--program DIR]
  make_gamedata.py --fixture NAME --out FILE
  make_gamedata.py --list-fixtures
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import demo  # noqa: E402


def main(argv=None):
    ap = argparse.ArgumentParser(description="Write the synthetic demo game data.")
    ap.add_argument("--game", help="game folder to write (tables, ROM, ROM2, broken/)")
    ap.add_argument("--program", help="program folder to write (List\\, OriginalList\\)")
    ap.add_argument("--fixture", help="write one fixture DAT by name (see --list-fixtures)")
    ap.add_argument("--out", help="output file of --fixture")
    ap.add_argument("--list-fixtures", action="store_true", help="print the fixture names")
    args = ap.parse_args(argv)

    if args.list_fixtures:
        for name, (data, desc) in sorted(demo.fixtures().items()):
            print("%-24s %8d  %s" % (name, len(data), desc))
        return 0
    if args.fixture:
        items = demo.fixtures()
        if args.fixture not in items or not args.out:
            ap.error("--fixture needs a known name and --out")
        demo.write_file(os.path.abspath(args.out), items[args.fixture][0])
        return 0
    if not args.game and not args.program:
        ap.error("nothing to write: give --game and/or --program")
    game = None
    if args.game:
        game = demo.write_game(args.game)
    if args.program:
        demo.write_program(args.program, game)
    return 0


if __name__ == "__main__":
    sys.exit(main())
