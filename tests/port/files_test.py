#!/usr/bin/env python3
"""The port's files as a firmware and a ports collection meet them: the
zip's layout, port.json and gameinfo.xml, the pictures, and every ELF file's
processor, C library versions and libraries.

    files_test.py KLOB.zip PORT_FOLDER MEDIA_DIR CHANGELOG LICENSE
"""
import datetime
import json
import os
import re
import stat
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zipfile

ZIP, FOLDER, MEDIA, CHANGELOG, LICENSE = sys.argv[1:6]
ARCHES = {
    # folder suffix: ELF machine as readelf names it
    "aarch64": "AArch64",
    "armhf": "ARM",
    "x86_64": "Advanced Micro Devices X86-64",
}
NEWEST_GLIBC = (2, 30)
# What a firmware has and the port must never carry: its C library, the
# base every system has, and what only the firmware's own build can drive.
SYSTEM = re.compile(r"^(ld-linux.*|libc|libm|libdl|libpthread|librt|libresolv|libutil|libz)\.so\.")
FORBIDDEN = re.compile(
    r"^lib(SDL2|GL|EGL|GLES|OpenGL|GLX|gbm|drm|X11|X[a-z]|xcb|wayland|asound|pulse|pipewire|"
    r"jack|systemd|dbus|udev|stdc\+\+|gcc_s)")
# Each library the port carries and the licence it comes with.
LICENCES = {
    "libSDL-1.2.so.0": "sdl12-compat.txt",
    "libSDL_image-1.2.so.0": "sdl-image1.2.txt",
    "libSDL_mixer-1.2.so.0": "sdl-mixer1.2.txt",
    "libpng16.so.16": "libpng16-16.txt",
    "libogg.so.0": "libogg0.txt",
    "libvorbis.so.0": "libvorbis0a.txt",
    "libvorbisfile.so.3": "libvorbisfile3.txt",
}


def readelf(*args):
    return subprocess.run(["readelf", "-W"] + list(args), capture_output=True, text=True,
                          check=True).stdout


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def release_date():
    with open(CHANGELOG) as f:
        for line in f:
            m = re.match(r"^ -- .*>  (.*)$", line)
            if m:
                when = datetime.datetime.strptime(m.group(1), "%a, %d %b %Y %H:%M:%S %z")
                return when.astimezone(datetime.timezone.utc).strftime("%Y%m%dT%H%M%S")
    return None


class Port(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.dir = cls.scratch.name
        with zipfile.ZipFile(ZIP) as z:
            cls.infos = z.infolist()
            z.extractall(cls.dir)
        cls.names = [i.filename for i in cls.infos]
        cls.elves = []
        for top, dirs, files in os.walk(os.path.join(cls.dir, "klob")):
            for name in files:
                path = os.path.join(top, name)
                with open(path, "rb") as f:
                    if f.read(4) == b"\x7fELF":
                        cls.elves.append(path)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_layout(self):
        tops = sorted({n.split("/")[0] for n in self.names})
        self.assertEqual(tops, ["KLOB.sh", "klob"])
        wanted = ["klob/cover.png", "klob/gameinfo.xml", "klob/licenses/", "klob/media/"]
        for arch in ARCHES:
            wanted += ["klob/klob." + arch, "klob/libs.%s/" % arch]
        for name in wanted:
            self.assertIn(name, self.names)
        # nothing else in klob/ itself
        first = {n for n in self.names if n.startswith("klob/") and n != "klob/" and
                 (n.count("/") == 1 or n.count("/") == 2 and n.endswith("/"))}
        self.assertEqual(sorted(first), sorted(wanted))
        for info in self.infos:
            mode = info.external_attr >> 16
            with self.subTest(entry=info.filename):
                self.assertFalse(stat.S_ISLNK(mode), "a symbolic link")
                self.assertFalse(info.filename.startswith("/") or ".." in info.filename.split("/"))
                if info.filename == "KLOB.sh" or re.match(r"^klob/klob\.[a-z0-9_]+$", info.filename):
                    self.assertEqual(mode & 0o777, 0o755)
        # the same bytes for the same files: sorted, one date
        self.assertEqual(self.names, sorted(self.names))
        self.assertEqual(len({i.date_time for i in self.infos}), 1)

    def test_zip_is_the_folder(self):
        for name in self.names:
            if name.endswith("/"):
                continue
            with self.subTest(entry=name):
                with open(os.path.join(self.dir, name), "rb") as a, \
                        open(os.path.join(FOLDER, name), "rb") as b:
                    self.assertEqual(a.read(), b.read())
        for name in ["port.json", "README.md", "screenshot.png", "gameinfo.xml", "cover.png",
                     "KLOB.sh", "klob"]:
            self.assertTrue(os.path.exists(os.path.join(FOLDER, name)), name)
        for top, dirs, files in os.walk(FOLDER):
            for name in dirs + files:
                self.assertFalse(os.path.islink(os.path.join(top, name)), name)

    def test_media_is_the_game_s(self):
        made = sorted(os.listdir(MEDIA))
        self.assertEqual(sorted(os.listdir(os.path.join(self.dir, "klob", "media"))), made)
        for name in made:
            with open(os.path.join(MEDIA, name), "rb") as a, \
                    open(os.path.join(self.dir, "klob", "media", name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)

    def test_port_json(self):
        with open(os.path.join(FOLDER, "port.json")) as f:
            port = json.load(f)
        self.assertEqual(port["version"], 2)
        self.assertEqual(port["name"], os.path.basename(ZIP))
        self.assertEqual(sorted(port["items"]), ["KLOB.sh", "klob"])
        attr = port["attr"]
        self.assertEqual(attr["title"], "KLOB")
        self.assertEqual(attr["porter"], ["KLOB developers"])
        self.assertEqual(sorted(attr["genres"]), ["arcade", "puzzle"])
        self.assertIs(attr["rtr"], True)
        self.assertIn(attr["runtime"], (None, []))
        self.assertEqual(attr["reqs"], [])
        self.assertEqual(sorted(attr["arch"]), sorted(ARCHES))
        self.assertTrue(attr["desc"].strip() and attr["inst"].strip())

    def test_gameinfo(self):
        for where in (FOLDER, os.path.join(self.dir, "klob")):
            game = ET.parse(os.path.join(where, "gameinfo.xml")).getroot()
            self.assertEqual(game.tag, "gameList")
            entries = game.findall("game")
            self.assertEqual(len(entries), 1)
            g = entries[0]
            self.assertEqual(g.findtext("path"), "./KLOB.sh")
            self.assertEqual(g.findtext("name"), "KLOB")
            self.assertEqual(g.findtext("releasedate"), release_date())
            for field in ("desc", "developer", "publisher", "genre"):
                self.assertTrue((g.findtext(field) or "").strip(), field)
            # the image, relative to ports/ as the zip is unpacked there
            self.assertTrue(os.path.isfile(os.path.join(self.dir, g.findtext("image"))))

    def test_pictures(self):
        for name in ("screenshot.png", "cover.png"):
            with open(os.path.join(FOLDER, name), "rb") as f:
                self.assertEqual(png_size(f.read()), (640, 480), name)
        with open(os.path.join(FOLDER, "README.md")) as f:
            readme = f.read()
        self.assertRegex(readme, r"\n## Controls\n")
        self.assertRegex(readme, r"\n\| *Button *\|")
        self.assertRegex(readme, r"\| *Select \+ Start *\|")

    def test_elf_files(self):
        self.assertEqual(len(self.elves), sum(1 for n in self.names if re.match(
            r"^klob/(klob\.[a-z0-9_]+|libs\.[a-z0-9_]+/.+)$", n)))
        for path in self.elves:
            rel = os.path.relpath(path, os.path.join(self.dir, "klob"))
            arch = rel.split("/")[0].split(".", 1)[1]
            with self.subTest(file=rel):
                self.assertIn(arch, ARCHES)
                header = readelf("-h", path)
                self.assertRegex(header, r"Machine: +%s\n" % re.escape(ARCHES[arch]))
                if arch == "armhf":
                    self.assertIn("hard-float ABI", header)
                versions = readelf("-V", path)
                glibc = [tuple(int(x) for x in v.split("."))
                         for v in re.findall(r"Name: GLIBC_([0-9.]+)", versions)]
                self.assertLessEqual(max(glibc), NEWEST_GLIBC)
                self.assertNotRegex(versions, r"Name: (GLIBCXX|CXXABI|GCC)_")
                dynamic = readelf("-d", path)
                self.assertNotRegex(dynamic, r"\((RPATH|RUNPATH)\)")
                libs = os.path.join(self.dir, "klob", "libs." + arch)
                for lib in re.findall(r"\(NEEDED\).*\[(.*)\]", dynamic):
                    self.assertNotRegex(lib, FORBIDDEN)
                    if not SYSTEM.match(lib):
                        self.assertTrue(os.path.isfile(os.path.join(libs, lib)),
                                        "%s needs %s, which libs.%s lacks" % (rel, lib, arch))

    def test_libraries_and_licences(self):
        lic = os.path.join(self.dir, "klob", "licenses")
        with open(LICENSE, "rb") as a, open(os.path.join(lic, "KLOB.txt"), "rb") as b:
            self.assertEqual(a.read(), b.read())
        with open(os.path.join(lic, "Terminus-Font-OFL-1.1.txt")) as f:
            ofl = f.read()
        self.assertIn("SIL OPEN FONT LICENSE Version 1.1", ofl)
        self.assertIn('Reserved Font Name "Terminus Font"', ofl)
        for arch in ARCHES:
            carried = sorted(os.listdir(os.path.join(self.dir, "klob", "libs." + arch)))
            self.assertEqual(carried, sorted(LICENCES), arch)
        for lib, name in LICENCES.items():
            with self.subTest(library=lib):
                with open(os.path.join(lic, name)) as f:
                    self.assertRegex(f.read(), r"(?i)copyright")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
