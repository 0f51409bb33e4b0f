#!/usr/bin/env python3
"""Writes a zip of files under BASE, the same bytes for the same files:
names sorted, every entry dated EPOCH, permissions 755 for programs and
644 otherwise, no owners, no symbolic links (a card's FAT or exFAT has none).

    zip.py OUT.zip EPOCH BASE ITEM...
"""
import os
import stat
import sys
import time
import zipfile


def entries(base, items):
    for item in items:
        path = os.path.join(base, item)
        if os.path.isdir(path) and not os.path.islink(path):
            yield item + "/", path
            for name in sorted(os.listdir(path)):
                yield from entries(base, [os.path.join(item, name)])
        else:
            yield item, path


def main():
    out, epoch, base, items = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(out + ".new", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, path in sorted(entries(base, items)):
            if os.path.islink(path):
                sys.exit("zip.py: %s is a symbolic link" % path)
            info = zipfile.ZipInfo(name, stamp)
            info.create_system = 3
            if name.endswith("/"):
                info.external_attr = (stat.S_IFDIR | 0o755) << 16 | 0x10
                z.writestr(info, b"")
                continue
            mode = 0o755 if os.stat(path).st_mode & stat.S_IXUSR else 0o644
            info.external_attr = (stat.S_IFREG | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
    os.replace(out + ".new", out)


if __name__ == "__main__":
    main()
