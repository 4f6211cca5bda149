#!/usr/bin/python3
# Draws the installable app's icons from the app's art: its emblem (the
# frame named below, cut from the largest variant of its image sheet) on the
# app's darkest ground, square, with the room a round or squircle mask of a
# phone's home screen may cut away (the "maskable" safe zone: the emblem
# stays inside the middle 80 %).
#   make-icons.py RESOURCES LAYOUT.json OUT_DIR
# LAYOUT.json is what tools/sheet-layout prints for the emblem's sheet.
import json
import sys
from pathlib import Path

from PIL import Image

EMBLEM = "HVX_logo_305x388"
GROUND = (14, 16, 24)  # the art's "ink"
SIZES = {"icon-192.png": 192, "icon-512.png": 512, "apple-touch-icon.png": 180}
EMBLEM_SHARE = 0.6  # of the icon's height


def emblem(resources: Path, layout: list) -> Image.Image:
    for sheet in layout:
        for frame in sheet["sheet"]["frames"]:
            if frame["name"] != EMBLEM:
                continue
            largest = sheet["files"][-1]  # the variants go 1x, 2x, 4x
            scale = 4 if "@4x" in largest else 2 if "@2x" in largest else 1
            picture = Image.open(resources / largest).convert("RGBA")
            box = [frame[k] * scale for k in ("x", "y")]
            box += [box[0] + frame["width"] * scale, box[1] + frame["height"] * scale]
            return picture.crop(tuple(box))
    sys.exit(f"make-icons.py: no frame {EMBLEM} in the sheet layout")


def icon(art: Image.Image, size: int) -> Image.Image:
    height = round(size * EMBLEM_SHARE)
    width = round(art.width * height / art.height)
    scaled = art.resize((width, height), Image.LANCZOS)
    out = Image.new("RGBA", (size, size), GROUND + (255,))
    out.alpha_composite(scaled, ((size - width) // 2, (size - height) // 2))
    return out.convert("RGB")


def main() -> None:
    if len(sys.argv) != 4:
        sys.exit("usage: make-icons.py RESOURCES LAYOUT.json OUT_DIR")
    resources, layout_file, out_dir = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    art = emblem(resources, json.loads(layout_file.read_text()))
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, size in SIZES.items():
        icon(art, size).save(out_dir / name, optimize=True)


if __name__ == "__main__":
    main()
