#!/usr/bin/python3
"""Second step of scripts/update-translations.sh, run on the .ts files after lupdate.

- Messages that lupdate marked vanished or obsolete (texts the code does not issue yet or any more) are
  kept as finished entries, so the catalogues go on carrying every text of the user interface; with
  --prune they are dropped instead.
- A new (unfinished) message whose source text already has a translation in another context of the
  same file takes that translation.
- In the English file every new message translates to its source text.
Prints what is still untranslated, per file; exits with 1 when anything is.
"""
import argparse
import os
import subprocess
import sys
import xml.etree.ElementTree as ET


def messages(root):
    for ctx in root.iter("context"):
        name = ctx.findtext("name")
        for msg in ctx.findall("message"):
            yield ctx, name, msg


def process(path, prune):
    tree = ET.parse(path)
    root = tree.getroot()
    english = root.get("language", "").startswith("en")

    known = {}
    for _, _, msg in messages(root):
        tr = msg.find("translation")
        if tr is not None and tr.get("type") != "unfinished" and (tr.text or ""):
            known.setdefault(msg.findtext("source"), tr.text)

    missing = []
    for ctx, name, msg in list(messages(root)):
        tr = msg.find("translation")
        if tr is None:
            tr = ET.SubElement(msg, "translation")
        kind = tr.get("type")
        if kind in ("vanished", "obsolete"):
            if prune:
                ctx.remove(msg)
                continue
            del tr.attrib["type"]
            kind = None
        if kind == "unfinished":
            source = msg.findtext("source")
            if not tr.text and english:
                tr.text = source
            elif not tr.text and source in known:
                tr.text = known[source]
            if tr.text:
                del tr.attrib["type"]
            else:
                missing.append((name, source))
    for ctx in list(root.iter("context")):
        if not ctx.findall("message"):
            root.remove(ctx)

    with open(path, "wb") as f:
        f.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        tree.write(f, encoding="utf-8", xml_declaration=False)
    # lconvert writes the file back in the layout lupdate and Qt Linguist use.
    subprocess.run(["lconvert", "-i", path, "-o", path], check=True)
    return missing


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--prune", action="store_true", help="drop texts the code no longer issues")
    ap.add_argument("files", nargs="+")
    args = ap.parse_args()
    status = 0
    for path in args.files:
        missing = process(path, args.prune)
        for ctx, source in missing:
            print(f"{os.path.basename(path)}: untranslated in {ctx}: {source!r}")
        status |= bool(missing)
    return status


if __name__ == "__main__":
    sys.exit(main())
