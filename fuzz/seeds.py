#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/) from the demo content in demo/.

Run it again after the demo content changes: python3 fuzz/seeds.py
"""
import pathlib
import re
import shutil

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEMO = ROOT / "demo"
CORPUS = ROOT / "fuzz" / "corpus"
KINDS = ["praktyk", "rady", "dokum", "test", "slownik"]


def records(path):
    """The records of a .rec file as texts, each starting with its '@' line."""
    text = path.read_text(encoding="utf-8")
    parts = re.split(r"(?m)^(?=@)", text)
    return [p for p in parts if p.startswith("@")]


def bodies(path):
    for record in records(path):
        if "\n---\n" in record:
            yield record.split("\n---\n", 1)[1].rstrip("\n")


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def main():
    if CORPUS.exists():
        shutil.rmtree(CORPUS)

    # Link commands: every distinct one of the demo, as a page link and as a LINK column holds it.
    commands = set()
    for rec in sorted(DEMO.glob("*.rec")):
        text = rec.read_text(encoding="utf-8")
        commands.update(re.findall(r"(?:OR\d_[A-Z]{2}_-?\d+_-?\d+|SL_\d+|AVI_[^\s\"'<>]+)", text))
    for i, command in enumerate(sorted(commands)):
        answers = bytes([i % 16])
        prefix = "about:blank" if i % 3 == 0 else ""
        write("linkcommands", f"{i:03}", answers + (prefix + command).encode("utf-8"))

    # Page composer: slide texts in windows-1250 with a phrase and a slide folder.
    phrases = ["pracy", "monitor", "a", "ż", "<p", "oświetlenie"]
    n = 0
    for rec in ("praktyk.rec", "rady.rec"):
        for body in bodies(DEMO / rec):
            if len(body) > 1500:
                continue
            phrase = phrases[n % len(phrases)]
            text = f"{phrase}\n/opt/kolva/dane/{rec[:-4]}/\n{body}".replace("\n", "\r\n")
            write("pagecomposer", f"{n:03}", b"\x00" + text.encode("cp1250", errors="replace"))
            n += 1
            if n >= 24:
                break

    # INI reader: section, key and value as FuzzedDataProvider reads them (each ended by a backslash and one more
    # character), then a settings file as the program writes it, and the installation file.
    settings = (
        "[Okno]\nLeft=10\nTop=10\nWidth=1260\nHeight=780\nStan=0\n\n"
        "[Dokumenty]\nDokumDir=/home/anna/Dokumenty/\nPodpowiedz=1\n\n[Dzwiek]\nWlaczony=1\n"
    )
    write("inifile", "settings", b"Okno\\ Stan\\ 2\\ " + settings.encode("utf-8"))
    write("inifile", "settings-cp1250", b"Dokumenty\\ DokumDir\\ \xc5\xbc\\ " +
          settings.replace("anna", "\u017c\u00f3\u0142w").encode("cp1250"))
    conf = (ROOT / "resources" / "kolva.conf").read_bytes()
    write("inifile", "conf", b"Publisher\\ Email\\  x@y \\ " + conf)
    write("inifile", "quoted", b'Okno\\ Left\\ "7"\\ \xef\xbb\xbf[okno]\r\n left = " 5 "\r\n;Left=1\r\n')
    # Found by hand: three byte order marks in front of the text.
    write("inifile", "byte-order-marks", b"Okno\\ Stan\\ v\\ " + b"\xef\xbb\xbf" * 3 + b"[Okno]\nStan=1\n")

    # Record files: the demo's, a few records at a time.
    n = 0
    for kind_index, kind in enumerate(KINDS):
        recs = records(DEMO / f"{kind}.rec")
        for start in range(0, len(recs), 4):
            chunk = "".join(recs[start:start + 4])
            write("records", f"{kind}-{start // 4:02}", bytes([kind_index]) + chunk.encode("utf-8"))
            n += 1
            if start >= 16:
                break


if __name__ == "__main__":
    main()
