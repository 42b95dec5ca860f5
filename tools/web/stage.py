#!/usr/bin/env python3
"""Stages the browser build's files (called by tools/web/build.sh).

  stage.py vfs  ROOT OUT   the page's file system for the link step: OUT/vfs/assets with the content files (JSON
                           without its layout), each
                           sprite as its root <svg> element alone (the engine reads sprite sizes from it; the browser
                           fetches and draws the real file) and data/web_sounds.json with every clip's length;
                           also the compressed sounds in OUT/sounds (only those whose WAV changed)
  stage.py site ROOT OUT   the site in OUT/site: the page (its scripts minified), the engine's output, sprites, sounds, icons, the manifest
                           and the service worker with the list of every file and a version made from their bytes
"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import wave

# Opus in Ogg: what Chromium and Firefox decode, about a twentieth of the WAV's bytes at these rates.
MUSIC_KBPS = 40
EFFECT_KBPS = 48
THEME = "#241a5e"
ICON_ART = "sprites/target_L1_x1.svg"


def fail(msg):
    print("stage.py: " + msg, file=sys.stderr)
    sys.exit(1)


def svg_root(text, path):
    """The root <svg> tag with only what the engine reads a sprite's size from (width, height, viewBox): the page's
    file system is fetched before the first frame."""
    start = text.find("<svg")
    end = text.find(">", start) if start >= 0 else -1
    if start < 0 or end < 0:
        return None
    tag = text[start:end]
    if tag.endswith("/"):
        tag = tag[:-1]
    kept = [m.group(0) for m in re.finditer(r"""\b(?:width|height|viewBox)\s*=\s*(?:"[^"]*"|'[^']*')""", tag)]
    if kept:
        tag = "<svg " + " ".join(kept)
    return tag + "></svg>\n"


def compact_json(src, dst):
    """The data file without its layout (it is fetched before the first frame). A file that does not parse goes
    as it is: the game names its fault at launch, as on the desktop."""
    with open(src, "rb") as f:
        raw = f.read()
    try:
        text = json.dumps(json.loads(raw), separators=(",", ":"), ensure_ascii=False).encode("utf-8")
    except ValueError:
        text = raw
    with open(dst, "wb") as f:
        f.write(text)


def strip_js(text):
    """The page's script without its comment lines, indentation and trailing line comments, which are a quarter of
    its bytes (it is fetched before the first frame). Line breaks stay, so statements end where they did. A trailing
    comment goes only after code with no slash and no open quote before it; a script with a template literal in its
    code (which may span lines) goes as it is."""
    out = []
    for line in text.split("\n"):
        code = line.strip()
        if not code or code.startswith("//"):
            continue
        at = re.search(r"\s{2,}// ", code)
        if at:
            before = code[: at.start()]
            if "/" not in before and before.count('"') % 2 == 0 and before.count("'") % 2 == 0:
                code = before
        if "`" in code.split("//")[0]:
            return text
        out.append(code)
    return "\n".join(out) + "\n"


def minify_js(path):
    """The script with no whitespace or comments to spare, by emscripten's own JavaScript optimiser (beside emcc),
    its characters outside ASCII written as escapes (they only occur in strings), so that the file means the same
    whatever charset it is read in. None when the optimiser is not there or fails."""
    emcc = shutil.which("emcc")
    if not emcc:
        return None
    optimizer = os.path.join(os.path.dirname(os.path.realpath(emcc)), "tools", "acorn-optimizer.js")
    if not os.path.exists(optimizer):
        return None
    run = subprocess.run(["node", optimizer, path, "minifyWhitespace"], capture_output=True)
    if run.returncode != 0 or not run.stdout.strip():
        print("stage.py: warning: the optimiser failed on %s: %s" % (path, run.stderr.decode(errors="replace")[:400]))
        return None
    text = run.stdout.decode("utf-8")
    return "".join(c if c == "\n" or " " <= c <= "~" else "\\u%04x" % ord(c) if ord(c) < 0x10000
                   else "\\u%04x\\u%04x" % (0xD7C0 + (ord(c) >> 10), 0xDC00 + (ord(c) & 0x3FF)) for c in text)


def stage_vfs(root, out):
    assets = os.path.join(root, "assets")
    vfs = os.path.join(out, "vfs", "assets")
    shutil.rmtree(vfs, ignore_errors=True)
    os.makedirs(os.path.join(vfs, "data"))
    os.makedirs(os.path.join(vfs, "sprites"))
    for name in sorted(os.listdir(os.path.join(assets, "data"))):
        if name.endswith(".json"):
            compact_json(os.path.join(assets, "data", name), os.path.join(vfs, "data", name))
    for name in sorted(os.listdir(os.path.join(assets, "sprites"))):
        if not name.endswith(".svg"):
            continue
        with open(os.path.join(assets, "sprites", name), encoding="utf-8", errors="replace") as f:
            root_tag = svg_root(f.read(64 * 1024), name)
        if root_tag is None:
            print("stage.py: warning: sprites/%s has no <svg> element; the game will warn about it" % name)
            continue
        with open(os.path.join(vfs, "sprites", name), "w", encoding="utf-8") as f:
            f.write(root_tag)

    sounds_out = os.path.join(out, "sounds")
    os.makedirs(sounds_out, exist_ok=True)
    listing = {}
    for name in sorted(os.listdir(os.path.join(assets, "sounds"))):
        if not name.endswith(".wav"):
            continue
        src = os.path.join(assets, "sounds", name)
        try:
            with wave.open(src) as w:
                seconds = w.getnframes() / float(w.getframerate())
        except (wave.Error, EOFError) as e:
            print("stage.py: warning: sounds/%s is not a readable WAV file (%s); left out" % (name, e))
            continue
        stem = name[:-4]
        dst = os.path.join(sounds_out, stem + ".opus")
        if not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(src):
            kbps = MUSIC_KBPS if stem.startswith("bgm_") else EFFECT_KBPS
            subprocess.run(["opusenc", "--quiet", "--bitrate", str(kbps), src, dst + ".tmp"], check=True)
            os.replace(dst + ".tmp", dst)
        listing["sounds/" + name] = {"file": "assets/sounds/" + stem + ".opus", "seconds": round(seconds, 4)}
    with open(os.path.join(vfs, "data", "web_sounds.json"), "w") as f:
        json.dump(listing, f, indent=1, sort_keys=True)

    # The link step packs this file system and depends on the stamp: it changes only when a file here does.
    digest = hashlib.sha256()
    for dirpath, _, names in sorted(os.walk(vfs)):
        for name in sorted(names):
            path = os.path.join(dirpath, name)
            digest.update(os.path.relpath(path, vfs).encode() + b"\0")
            with open(path, "rb") as f:
                digest.update(f.read())
    stamp = os.path.join(out, "vfs", "stamp")
    old = open(stamp).read() if os.path.exists(stamp) else ""
    if old != digest.hexdigest():
        with open(stamp, "w") as f:
            f.write(digest.hexdigest())


def make_icons(root, site):
    with open(os.path.join(root, "assets", ICON_ART), encoding="utf-8") as f:
        art = f.read()
    # The target on the theme's colour, square: the art's own file with a background first.
    m = re.search(r"<svg[^>]*>", art)
    icon = art[: m.end()] + '\n<rect width="100%%" height="100%%" fill="%s"/>' % THEME + art[m.end():]
    icons = os.path.join(site, "icons")
    os.makedirs(icons)
    with open(os.path.join(icons, "icon.svg"), "w", encoding="utf-8") as f:
        f.write(icon)
    for size in (192, 512):
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                        os.path.join(icons, "icon-%d.png" % size), os.path.join(icons, "icon.svg")], check=True)


def stage_site(root, out):
    site = os.path.join(out, "site")
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(os.path.join(site, "assets", "sounds"))
    page = os.path.join(root, "app", "web", "site")
    for name in ("index.html", "manifest.webmanifest"):
        shutil.copy(os.path.join(page, name), os.path.join(site, name))
    for name in ("game.js", "view.js", "draw.js"):
        script = minify_js(os.path.join(page, name))
        if script is None:
            with open(os.path.join(page, name), encoding="utf-8") as f:
                script = strip_js(f.read())
        with open(os.path.join(site, name), "w", encoding="utf-8") as f:
            f.write(script)
    for name in ("tapgame.js", "tapgame.wasm"):
        shutil.copy(os.path.join(out, "out", name), os.path.join(site, name))
    shutil.copytree(os.path.join(root, "assets", "sprites"), os.path.join(site, "assets", "sprites"))
    with open(os.path.join(out, "vfs", "assets", "data", "web_sounds.json")) as f:
        for entry in json.load(f).values():
            shutil.copy(os.path.join(out, "sounds", os.path.basename(entry["file"])),
                        os.path.join(site, entry["file"]))
    make_icons(root, site)

    files = []
    digest = hashlib.sha256()
    for dirpath, _, names in os.walk(site):
        for name in names:
            files.append(os.path.relpath(os.path.join(dirpath, name), site).replace(os.sep, "/"))
    files.sort()
    for rel in files:
        digest.update(rel.encode() + b"\0")
        with open(os.path.join(site, rel), "rb") as f:
            digest.update(f.read())
    version = digest.hexdigest()[:12]
    with open(os.path.join(page, "sw.js"), encoding="utf-8") as f:
        sw = f.read()
    listing = json.dumps(["./"] + files, indent=1)
    if "__FILES__" not in sw or "__VERSION__" not in sw:
        fail("sw.js lacks its __FILES__ / __VERSION__ marks")
    sw = sw.replace('"__VERSION__"', json.dumps(version)).replace("__FILES__", listing)
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(sw)
    total = sum(os.path.getsize(os.path.join(site, rel)) for rel in files) + len(sw.encode())
    print("web build %s: %d files, %d bytes in %s" % (version, len(files) + 1, total, site))


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("vfs", "site"):
        fail("usage: stage.py vfs|site ROOT OUT")
    (stage_vfs if sys.argv[1] == "vfs" else stage_site)(sys.argv[2], sys.argv[3])


if __name__ == "__main__":
    main()
