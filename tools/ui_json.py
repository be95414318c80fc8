"""Small builders of interface JSON shared by the prefab generators (the house
advert, the workshop stage): rect transforms, images and texts, and the ending
that writes the prefab or, with --check, compares it."""
import os
import sys


def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=None, stretch=False):
    if stretch:
        c = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
             "anchoredPosition": [0, 0]}
    else:
        c = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "sizeDelta": list(size),
             "anchoredPosition": list(pos)}
    if pivot is not None:
        c["pivot"] = list(pivot)
    return c


def image(color, sprite=None, hit=False, aspect=False):
    """hit: the image takes touches (raycastTarget)."""
    c = {"type": "Image", "color": color, "raycastTarget": hit}
    if sprite:
        c["sprite"] = sprite
    if aspect:
        c["preserveAspect"] = True
    return c


def text(s, size, color="#ffffff", align="MiddleCenter"):
    return {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}


def write_or_check(out, text_out, tool):
    """Writes text_out to out, or with --check exits 1 if out does not hold it already."""
    if len(sys.argv) > 1 and sys.argv[1] == "--check":
        try:
            with open(out, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text_out:
            sys.exit(out + " is out of date: run " + tool)
        return
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text_out)
    print("wrote", os.path.relpath(out))
