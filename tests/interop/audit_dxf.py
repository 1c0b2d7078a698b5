"""Reads a DXF file with ezdxf, audits it and compares the entity counts.

usage: audit_dxf.py FILE [--expect TYPE=N,...] [--block NAME=N ...]

Prints "ok" and exits 0 when the file reads, the audit finds no errors (its
fixes of owner handles are fine) and the model space and the named blocks
hold the expected numbers of entities by type; otherwise prints what differs
and exits 1.
"""
import argparse
import sys
from collections import Counter

import ezdxf


def parse_counts(text):
    counts = {}
    for item in filter(None, (text or "").split(",")):
        name, _, n = item.rpartition("=")
        counts[name] = int(n)
    return counts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--expect", default="")
    parser.add_argument("--block", action="append", default=[])
    args = parser.parse_args()
    try:
        doc = ezdxf.readfile(args.file)
    except Exception as e:
        print(f"unreadable: {type(e).__name__}: {e}")
        return 1
    problems = []
    auditor = doc.audit()
    problems += [f"audit error {e.code}: {e.message}" for e in auditor.errors]
    counts = dict(Counter(e.dxftype() for e in doc.modelspace()))
    expected = parse_counts(args.expect)
    if counts != expected:
        problems.append(f"model space holds {counts}, expected {expected}")
    for block_arg in args.block:
        name, _, n = block_arg.rpartition("=")
        block = doc.blocks.get(name)
        if block is None:
            problems.append(f"block {name!r} missing")
        elif len(block) != int(n):
            problems.append(f"block {name!r} holds {len(block)} entities, expected {n}")
    print("ok" if not problems else "; ".join(problems))
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
