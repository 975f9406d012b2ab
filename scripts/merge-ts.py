#!/usr/bin/python3
"""Git merge driver for Qt translation catalogues (.ts).

Branches that add texts in different classes both touch the same catalogue; a line merge of the XML
conflicts although the texts never collide. This driver merges by message instead: every (context,
source) of either side is kept, a finished translation wins over an unfinished one, and where both
sides translated a text differently the current branch's translation stays.

Registered once per clone:
  git config merge.tsunion.driver 'scripts/merge-ts.py %O %A %B'
with .gitattributes naming *.ts merge=tsunion.
Usage: merge-ts.py BASE OURS THEIRS   (writes the result into OURS)
"""
import subprocess
import sys
import xml.etree.ElementTree as ET


def load(path):
    try:
        return ET.parse(path).getroot()
    except ET.ParseError:
        return None


def finished(msg):
    tr = msg.find("translation")
    return tr is not None and tr.get("type") not in ("unfinished", "vanished", "obsolete") and bool(tr.text)


def main():
    _, ours_path, theirs_path = sys.argv[1:4]
    ours, theirs = load(ours_path), load(theirs_path)
    if ours is None or theirs is None:
        return 1
    contexts = {ctx.findtext("name"): ctx for ctx in ours.findall("context")}
    for tctx in theirs.findall("context"):
        name = tctx.findtext("name")
        octx = contexts.get(name)
        if octx is None:
            ours.append(tctx)
            contexts[name] = tctx
            continue
        messages = {m.findtext("source"): m for m in octx.findall("message")}
        for tmsg in tctx.findall("message"):
            omsg = messages.get(tmsg.findtext("source"))
            if omsg is None:
                octx.append(tmsg)
            elif finished(tmsg) and not finished(omsg):
                octx.remove(omsg)
                octx.append(tmsg)
    with open(ours_path, "wb") as f:
        f.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        ET.ElementTree(ours).write(f, encoding="utf-8", xml_declaration=False)
    # lconvert writes the file back in the layout lupdate and Qt Linguist use (contexts sorted).
    subprocess.run(["lconvert", "-sort-contexts", "-i", ours_path, "-o", ours_path], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
