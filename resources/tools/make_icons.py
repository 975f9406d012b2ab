#!/usr/bin/python3
"""Draws the program's images: the icon set, the loading animations, the edition logos and the
label templates.

Run from anywhere: /usr/bin/python3 resources/tools/make_icons.py
The output is committed; run it again only after changing a drawing here.

Icons are 64 x 64 PNGs drawn at four times that size and scaled down, on a 64-unit grid. Most are a
rounded tile in the colour of their family with a white glyph; the message icons are round badges;
the button, arrow and grip images are bare glyphs so that they sit well on buttons and in style-sheet
sub-controls.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.dirname(HERE)
SS = 4  # supersampling factor
SIZE = 64

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_COND = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"

WHITE = (255, 255, 255, 255)
INK = (60, 66, 76, 255)

# Families of icons, one colour each (top and bottom of the tile's gradient).
BLUE = ((66, 148, 230), (36, 108, 196))  # connection and link
TEAL = ((38, 180, 168), (18, 134, 128))  # device actions
INDIGO = ((112, 124, 232), (78, 88, 196))  # settings
GREEN = ((84, 190, 110), (46, 150, 80))  # values and data
ORANGE = ((250, 164, 64), (228, 118, 30))  # reports
PURPLE = ((164, 116, 222), (122, 80, 186))  # tools
RED = ((236, 96, 90), (200, 56, 56))  # danger
SLATE = ((128, 140, 156), (92, 104, 120))  # views and neutral actions
AMBER = ((252, 196, 60), (236, 150, 20))


def s(v):
    return v * SS


class Icon:
    def __init__(self, size=SIZE, w=None, h=None):
        self.w = w or size
        self.h = h or size
        self.img = Image.new("RGBA", (s(self.w), s(self.h)), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    # --- primitives on the 64-unit grid -------------------------------------------------------
    def stroke(self, pts, width=5, fill=WHITE, closed=False):
        pts = [(s(x), s(y)) for x, y in pts]
        if closed:
            pts = pts + [pts[0]]
        self.d.line(pts, fill=fill, width=int(round(s(width))), joint="curve")
        r = s(width) / 2
        for x, y in (pts[0], pts[-1]):
            self.d.ellipse((x - r, y - r, x + r, y + r), fill=fill)

    def poly(self, pts, fill=WHITE):
        self.d.polygon([(s(x), s(y)) for x, y in pts], fill=fill)

    def rect(self, x0, y0, x1, y1, fill=WHITE, r=0, outline=None, width=0):
        self.d.rounded_rectangle((s(x0), s(y0), s(x1), s(y1)), radius=int(round(s(r))), fill=fill, outline=outline,
                                 width=int(round(s(width))))

    def circle(self, cx, cy, r, fill=WHITE, outline=None, width=0):
        self.d.ellipse((s(cx - r), s(cy - r), s(cx + r), s(cy + r)), fill=fill, outline=outline, width=int(round(s(width))))

    def arc(self, cx, cy, r, start, end, width=5, fill=WHITE):
        self.d.arc((s(cx - r), s(cy - r), s(cx + r), s(cy + r)), start, end, fill=fill, width=int(round(s(width))))
        for a in (start, end):
            x = cx + (r - width / 2) * math.cos(math.radians(a))
            y = cy + (r - width / 2) * math.sin(math.radians(a))
            self.circle(x, y, width / 2, fill)

    def text(self, cx, cy, txt, size, fill=WHITE, font=FONT_BOLD):
        f = ImageFont.truetype(font, s(size))
        self.d.text((s(cx), s(cy)), txt, font=f, fill=fill, anchor="mm")

    def tile(self, colours, r=12, inset=3):
        """A rounded square with a vertical gradient and a faint top highlight."""
        top, bottom = colours
        mask = Image.new("L", self.img.size, 0)
        ImageDraw.Draw(mask).rounded_rectangle((s(inset), s(inset), s(64 - inset), s(64 - inset)), radius=s(r),
                                               fill=255)
        grad = Image.new("RGBA", self.img.size)
        gd = ImageDraw.Draw(grad)
        for y in range(self.img.size[1]):
            t = y / (self.img.size[1] - 1)
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
            gd.line([(0, y), (self.img.size[0], y)], fill=c)
        self.img.paste(grad, (0, 0), mask)

    def badge(self, colours, r=29):
        top, bottom = colours
        mask = Image.new("L", self.img.size, 0)
        ImageDraw.Draw(mask).ellipse((s(32 - r), s(32 - r), s(32 + r), s(32 + r)), fill=255)
        grad = Image.new("RGBA", self.img.size)
        gd = ImageDraw.Draw(grad)
        for y in range(self.img.size[1]):
            t = y / (self.img.size[1] - 1)
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
            gd.line([(0, y), (self.img.size[0], y)], fill=c)
        self.img.paste(grad, (0, 0), mask)

    def corner(self, colours, draw_glyph):
        """A small round emblem at the bottom right, ringed in white, with its own glyph."""
        self.circle(48, 48, 15, WHITE)
        top, bottom = colours
        self.circle(48, 48, 12.5, top + (255,))
        sub = Icon()
        draw_glyph(sub)
        small = sub.img.resize((s(26), s(26)), Image.LANCZOS)
        self.img.alpha_composite(small, (s(35), s(35)))

    def save(self, path):
        out = self.img.resize((self.w, self.h), Image.LANCZOS)
        out.save(path)


# --- glyphs: white drawings on the 64-unit grid, used full size on tiles or shrunk in corners ------
def g_gear(i, cx=32, cy=32, r=15, fill=WHITE, hole=None):
    teeth = 8
    pts = []
    for k in range(teeth * 4):
        a = 2 * math.pi * k / (teeth * 4)
        rr = r if (k % 4) in (0, 1) else r * 0.74
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    i.poly(pts, fill)
    i.circle(cx, cy, r * 0.62, fill)
    i.circle(cx, cy, r * 0.3, hole if hole else (0, 0, 0, 0))


def punch(i, cx, cy, r):
    """Clears a round hole through everything drawn so far."""
    m = Image.new("L", i.img.size, 255)
    ImageDraw.Draw(m).ellipse((s(cx - r), s(cy - r), s(cx + r), s(cy + r)), fill=0)
    a = i.img.getchannel("A")
    from PIL import ImageChops
    i.img.putalpha(ImageChops.multiply(a, m))


def g_tick(i, fill=WHITE, w=6.5):
    i.stroke([(18, 33), (28, 43), (46, 22)], w, fill)


def g_cross(i, fill=WHITE, w=6.5, a=20, b=44):
    i.stroke([(a, a), (b, b)], w, fill)
    i.stroke([(a, b), (b, a)], w, fill)


def g_arrow_down(i, fill=WHITE, x=32, y0=14, y1=42, w=6):
    i.stroke([(x, y0), (x, y1)], w, fill)
    i.stroke([(x - 11, y1 - 11), (x, y1), (x + 11, y1 - 11)], w, fill)


def g_arrow_up(i, fill=WHITE, x=32, y0=42, y1=14, w=6):
    i.stroke([(x, y0), (x, y1)], w, fill)
    i.stroke([(x - 11, y1 + 11), (x, y1), (x + 11, y1 + 11)], w, fill)


def g_tray(i, fill=WHITE):
    i.stroke([(14, 40), (14, 50), (50, 50), (50, 40)], 5, fill)


def g_magnifier(i, cx=28, cy=28, r=12, fill=WHITE, w=5.5):
    i.circle(cx, cy, r, None, fill, w)
    i.stroke([(cx + r * 0.72, cy + r * 0.72), (cx + r + 10, cy + r + 10)], w + 2, fill)


def g_play(i, fill=WHITE, cx=34, cy=32, r=13):
    i.poly([(cx - r * 0.8, cy - r), (cx - r * 0.8, cy + r), (cx + r, cy)], fill)


def g_stop(i, fill=WHITE):
    i.rect(20, 20, 44, 44, fill, r=3)


def g_refresh(i, fill=WHITE, cx=32, cy=32, r=16, w=5.5):
    i.arc(cx, cy, r, 0, 285, w, fill)
    th = math.radians(285)
    rr = r - w / 2
    px, py = cx + rr * math.cos(th), cy + rr * math.sin(th)
    tx, ty = -math.sin(th), math.cos(th)  # clockwise tangent
    nx, ny = math.cos(th), math.sin(th)
    i.poly([(px + tx * 9, py + ty * 9), (px + nx * 7.5, py + ny * 7.5), (px - nx * 7.5, py - ny * 7.5)], fill)


def layer(draw):
    """Draws on a layer of its own, where a fill of (0, 0, 0, 0) cuts through, and lays it on the icon."""

    def apply(i):
        g = Icon()
        draw(g)
        i.img.alpha_composite(g.img)

    return apply


def g_wrench(g):
    g.stroke([(16, 48), (38, 26)], 8.5)
    g.circle(42, 22, 12)
    g.poly([(42, 22), (52, 4), (62, 14)], (0, 0, 0, 0))
    g.circle(42, 22, 4.5, (0, 0, 0, 0))


def g_wave(i, fill=WHITE, y=32, amp=11, w=5, x0=12, x1=52, periods=1.0, phase=0.0):
    pts = []
    for k in range(41):
        t = k / 40
        pts.append((x0 + (x1 - x0) * t, y - amp * math.sin(2 * math.pi * periods * t + phase)))
    i.stroke(pts, w, fill)


def g_device(i, fill=WHITE, bg=None):
    i.rect(16, 10, 48, 54, fill, r=4)
    hole = bg or (0, 0, 0, 0)
    i.rect(21, 15, 43, 29, hole, r=2)
    for k, x in enumerate((23, 30, 37)):
        i.circle(x + 2, 37, 2.6, hole)
    i.rect(21, 44, 43, 48, hole, r=1)


def g_chip(i, fill=WHITE):
    i.rect(19, 19, 45, 45, fill, r=3)
    for k in range(3):
        p = 25 + k * 7
        for (x0, y0, x1, y1) in ((p - 1.5, 11, p + 1.5, 19), (p - 1.5, 45, p + 1.5, 53), (11, p - 1.5, 19, p + 1.5),
                                 (45, p - 1.5, 53, p + 1.5)):
            i.rect(x0, y0, x1, y1, fill)


def g_plug(i, fill=WHITE):
    i.rect(22, 24, 42, 38, fill, r=3)
    i.rect(25, 12, 29, 24, fill, r=1)
    i.rect(35, 12, 39, 24, fill, r=1)
    i.poly([(24, 37), (40, 37), (35, 45), (29, 45)], fill)
    i.stroke([(32, 44), (32, 54)], 5, fill)


def g_folder(i, fill=WHITE):
    i.poly([(10, 18), (26, 18), (30, 23), (54, 23), (54, 48), (10, 48)], fill)


def g_doc(i, fill=WHITE, lines=True, bg=None):
    i.poly([(17, 10), (38, 10), (48, 20), (48, 54), (17, 54)], fill)
    hole = bg or (0, 0, 0, 0)
    if lines:
        for y in (28, 36, 44):
            i.rect(23, y - 1.5, 42, y + 1.5, hole)


def g_clock(i, fill=WHITE, cx=32, cy=32, r=19):
    i.circle(cx, cy, r, None, fill, 5)
    i.stroke([(cx, cy - r + 8), (cx, cy), (cx + 9, cy + 5)], 4.5, fill)


def g_shield(i, fill=WHITE):
    i.poly([(32, 9), (50, 16), (49, 34), (32, 55), (15, 34), (14, 16)], fill)


def g_lightning(i, fill=WHITE):
    i.poly([(36, 8), (18, 36), (30, 36), (26, 56), (46, 26), (34, 26), (40, 8)], fill)


def g_lines(i, fill=WHITE, x0=24, x1=50, ys=(19, 32, 45), bullets=True):
    for y in ys:
        if bullets:
            i.circle(15, y, 3.5, fill)
        i.rect(x0, y - 2.5, x1, y + 2.5, fill, r=2.5)


def g_bits(i, fill=WHITE, label=""):
    """A control word: a row of bit cells, some set, above a short name."""
    for k in range(4):
        x = 11 + k * 11
        if k in (0, 2):
            i.rect(x, 13, x + 9, 27, fill, r=2)
        else:
            i.rect(x, 13, x + 9, 27, None, r=2, outline=fill, width=2.5)
    i.text(32, 42, label, 15 if len(label) < 4 else 12.5, fill, FONT_COND)


def save_all(out_dir, drawings):
    os.makedirs(out_dir, exist_ok=True)
    for name, fn in drawings.items():
        ic = Icon()
        fn(ic)
        ic.save(os.path.join(out_dir, name))


def tile_with(colours, glyph):
    def draw(i):
        i.tile(colours)
        glyph(i)

    return draw


def with_corner(base, colours, glyph):
    def draw(i):
        base(i)
        i.corner(colours, glyph)

    return draw


# --- flags --------------------------------------------------------------------------------------
def flag_frame(i):
    m = Image.new("L", i.img.size, 0)
    ImageDraw.Draw(m).rounded_rectangle((s(4), s(14), s(60), s(50)), radius=s(4), fill=255)
    return m


def flag_china(i):
    f = Icon()
    f.rect(0, 0, 64, 64, (222, 41, 16, 255))
    star(f, 16, 24, 6.5, (255, 222, 0, 255))
    for (x, y) in ((26, 18), (29, 22), (29, 28), (26, 32)):
        star(f, x, y, 2.2, (255, 222, 0, 255))
    i.img.paste(f.img, (0, 0), flag_frame(i))


def star(i, cx, cy, r, fill):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.4
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    i.poly(pts, fill)


def flag_russia(i):
    f = Icon()
    f.rect(0, 0, 64, 26, (255, 255, 255, 255))
    f.rect(0, 26, 64, 38, (0, 57, 166, 255))
    f.rect(0, 38, 64, 64, (213, 43, 30, 255))
    i.img.paste(f.img, (0, 0), flag_frame(i))
    i.rect(4, 14, 60, 50, None, r=4, outline=(180, 180, 180, 255), width=1)


def flag_uk(i):
    f = Icon()
    blue, red = (1, 33, 105, 255), (200, 16, 46, 255)
    f.rect(0, 0, 64, 64, blue)
    f.stroke([(4, 14), (60, 50)], 7, WHITE)
    f.stroke([(4, 50), (60, 14)], 7, WHITE)
    f.stroke([(4, 14), (60, 50)], 2.5, red)
    f.stroke([(4, 50), (60, 14)], 2.5, red)
    f.rect(27, 0, 37, 64, WHITE)
    f.rect(0, 27, 64, 37, WHITE)
    f.rect(29, 0, 35, 64, red)
    f.rect(0, 29, 64, 35, red)
    i.img.paste(f.img, (0, 0), flag_frame(i))


# --- the set ------------------------------------------------------------------------------------
def icons():
    d = {}
    W = WHITE

    # Message badges.
    d["failure.png"] = lambda i: (i.badge(RED), g_cross(i, W, 6.5, 22, 42))
    d["success.png"] = lambda i: (i.badge(GREEN), g_tick(i))
    d["warning.png"] = lambda i: (
        i.poly([(32, 5), (61, 57), (3, 57)], AMBER[1] + (255,)),
        i.poly([(32, 9), (57.5, 54.5), (6.5, 54.5)], AMBER[0] + (255,)),
        i.rect(29, 22, 35, 42, W, r=3), i.circle(32, 48.5, 3.6, W))
    d["warning2.png"] = lambda i: (i.badge(AMBER), i.rect(29, 14, 35, 38, W, r=3), i.circle(32, 46, 3.8, W))
    d["about.png"] = lambda i: (i.badge(BLUE), i.circle(32, 19, 4.2, W), i.rect(28.5, 27, 35.5, 48, W, r=3))
    d["information.png"] = lambda i: (i.tile(BLUE), i.circle(32, 18, 4.2, W), i.rect(28.5, 26, 35.5, 47, W, r=3))
    d["question.png"] = lambda i: (i.badge(BLUE), i.arc(32, 24, 10, 180, 405, 6, W),
                                   i.stroke([(39, 31), (32, 36), (32, 39)], 6, W), i.circle(32, 48, 3.8, W))

    # Bare glyphs for buttons, sub-controls and small states.
    d["check.png"] = lambda i: g_tick(i, GREEN[1] + (255,), 8)
    d["close.png"] = lambda i: g_cross(i, RED[1] + (255,), 7.5, 19, 45)
    d["close-dock.png"] = lambda i: g_cross(i, INK, 5, 22, 42)
    d["arrow-down.png"] = lambda i: i.stroke([(16, 24), (32, 40), (48, 24)], 7, INK)
    d["arrow-up.png"] = lambda i: i.stroke([(16, 40), (32, 24), (48, 40)], 7, INK)
    d["drag-left.png"] = lambda i: (i.stroke([(30, 18), (16, 32), (30, 46)], 6, INK),
                                    i.stroke([(46, 18), (32, 32), (46, 46)], 6, INK))
    d["drag-right.png"] = lambda i: (i.stroke([(18, 18), (32, 32), (18, 46)], 6, INK),
                                     i.stroke([(34, 18), (48, 32), (34, 46)], 6, INK))
    d["checked.png"] = lambda i: (i.rect(8, 8, 56, 56, BLUE[1] + (255,), r=9), g_tick(i, W, 7))
    d["uncheck.png"] = lambda i: i.rect(8, 8, 56, 56, (255, 255, 255, 255), r=9, outline=(150, 156, 166, 255),
                                        width=3.5)

    # Languages.
    d["Chinese.png"] = flag_china
    d["English.png"] = flag_uk
    d["Russian.png"] = flag_russia

    # Connection and link.
    d["connect.png"] = tile_with(BLUE, g_plug)
    d["disconnect.png"] = tile_with(RED, lambda i: (g_plug(i), i.stroke([(12, 52), (52, 12)], 9, RED[1] + (255,)),
                                                    i.stroke([(13, 51), (51, 13)], 3.5, W)))
    d["connection.png"] = tile_with(BLUE, lambda i: (
        i.rect(10, 24, 34, 40, None, r=8, outline=W, width=5), i.rect(30, 24, 54, 40, None, r=8, outline=W, width=5)))
    d["ethernet.png"] = tile_with(BLUE, lambda i: (
        i.poly([(14, 18), (50, 18), (50, 42), (42, 42), (42, 48), (22, 48), (22, 42), (14, 42)], W),
        *[i.rect(x, 22, x + 3, 30, BLUE[1] + (255,)) for x in (20, 26, 32, 38, 44)]))
    d["ethernet2.png"] = tile_with(BLUE, lambda i: (
        i.stroke([(32, 24), (32, 34), (16, 34), (16, 42)], 4, W), i.stroke([(32, 34), (48, 34), (48, 42)], 4, W),
        i.stroke([(32, 34), (32, 42)], 4, W), i.rect(24, 10, 40, 24, W, r=2),
        *[i.rect(x - 6, 41, x + 6, 52, W, r=2) for x in (16, 32, 48)]))
    d["serial.png"] = tile_with(BLUE, lambda i: (
        i.poly([(10, 20), (54, 20), (48, 44), (16, 44)], W),
        *[i.circle(x, 27, 2.3, BLUE[1] + (255,)) for x in (18, 25, 32, 39, 46)],
        *[i.circle(x, 36, 2.3, BLUE[1] + (255,)) for x in (21.5, 28.5, 35.5, 42.5)]))
    d["USB.png"] = tile_with(BLUE, lambda i: (
        i.stroke([(32, 14), (32, 50)], 4.5, W), i.poly([(32, 8), (38, 17), (26, 17)], W),
        i.stroke([(32, 38), (20, 30), (20, 24)], 4, W), i.rect(16, 18, 24, 26, W),
        i.stroke([(32, 34), (44, 26), (44, 22)], 4, W), i.circle(44, 20, 4.5, W), i.circle(32, 51, 5, W)))
    d["serialport-setting.png"] = with_corner(d["serial.png"], INDIGO, lambda g: g_gear(g, r=22))
    d["find-device.png"] = tile_with(BLUE, lambda i: (g_device(i, W, BLUE[0] + (255,)),
                                                      i.circle(40, 40, 12, BLUE[1] + (255,)),
                                                      g_magnifier(i, 38, 38, 8, W, 4)))
    d["start-finding.png"] = with_corner(tile_with(BLUE, lambda i: g_magnifier(i, 26, 26, 11)), GREEN,
                                         lambda g: g_play(g, W, 35, 32, 16))
    d["stop-finding.png"] = with_corner(tile_with(BLUE, lambda i: g_magnifier(i, 26, 26, 11)), RED,
                                        lambda g: g.rect(16, 16, 48, 48, W, r=4))
    d["send.png"] = tile_with(BLUE, lambda i: (i.poly([(10, 30), (54, 12), (40, 52), (31, 37)], W),
                                               i.stroke([(31, 37), (50, 17)], 3, BLUE[1] + (255,))))
    d["receive.png"] = tile_with(BLUE, lambda i: (g_arrow_down(i, W, 32, 10, 36), g_tray(i)))

    # Device actions.
    d["device.png"] = tile_with(TEAL, lambda i: g_device(i, W, TEAL[0] + (255,)))
    d["model.png"] = tile_with(TEAL, lambda i: (i.rect(10, 16, 54, 48, W, r=4), i.circle(22, 30, 5, TEAL[1] + (255,)),
                                                i.rect(16, 38, 28, 42, TEAL[1] + (255,), r=2),
                                                *[i.rect(33, y, 48, y + 3.5, TEAL[1] + (255,), r=1.5)
                                                  for y in (24, 31, 38)]))
    d["time.png"] = tile_with(TEAL, lambda i: g_clock(i))
    d["reset.png"] = tile_with(TEAL, lambda i: (i.arc(32, 34, 17, 300, 600, 5.5), i.stroke([(32, 12), (32, 32)], 5.5)))
    d["factory-reset.png"] = tile_with(RED, lambda i: (
        i.poly([(10, 52), (10, 30), (20, 24), (20, 30), (30, 24), (30, 30), (40, 24), (40, 12), (48, 12), (48, 30),
                (54, 30), (54, 52)], W),
        *[i.rect(x, 38, x + 6, 44, RED[1] + (255,)) for x in (16, 29, 42)]))
    d["upgrade.png"] = tile_with(TEAL, lambda i: (g_arrow_up(i, W, 32, 42, 11), i.rect(14, 47, 50, 52, W, r=2.5)))
    d["burn-chip.png"] = tile_with(TEAL, lambda i: (g_chip(i), i.poly([(35, 22), (26, 33), (32, 33), (29, 42),
                                                                      (38, 31), (32, 31)],
                                                                     TEAL[1] + (255,))))
    d["download.png"] = tile_with(TEAL, lambda i: (g_arrow_down(i, W, 32, 10, 38), g_tray(i)))
    d["upload.png"] = tile_with(TEAL, lambda i: (g_arrow_up(i, W, 32, 38, 10), g_tray(i)))
    d["password.png"] = tile_with(TEAL, lambda i: (i.arc(32, 24, 10, 180, 360, 5), i.rect(22, 23, 27, 30, W),
                                                   i.rect(37, 23, 42, 30, W), i.rect(15, 29, 49, 54, W, r=4),
                                                   i.circle(32, 39, 4, TEAL[1] + (255,)),
                                                   i.rect(30.5, 40, 33.5, 47, TEAL[1] + (255,))))
    d["switch.png"] = tile_with(TEAL, lambda i: (i.rect(10, 22, 54, 42, None, r=10, outline=W, width=4.5),
                                                 i.circle(44, 32, 6.5)))
    d["switch2.png"] = tile_with(TEAL, lambda i: (i.stroke([(14, 24), (46, 24)], 5), i.poly([(44, 15), (54, 24),
                                                                                         (44, 33)]),
                                                  i.stroke([(18, 42), (50, 42)], 5), i.poly([(20, 33), (10, 42),
                                                                                         (20, 51)])))
    d["swap.png"] = tile_with(SLATE, lambda i: (i.stroke([(14, 24), (46, 24)], 5), i.poly([(44, 15), (54, 24),
                                                                                       (44, 33)]),
                                                i.stroke([(18, 42), (50, 42)], 5), i.poly([(20, 33), (10, 42),
                                                                                       (20, 51)])))

    # Settings.
    d["settings.png"] = tile_with(INDIGO, layer(lambda g: g_gear(g, r=20)))
    d["system-setting.png"] = tile_with(INDIGO, lambda i: (
        i.rect(10, 12, 54, 42, W, r=3), i.rect(14, 16, 50, 38, INDIGO[1] + (255,), r=1),
        i.rect(28, 42, 36, 48, W), i.rect(20, 48, 44, 52, W, r=2), g_gear(i, 32, 27, 8.5, W, INDIGO[1] + (255,))))
    d["settings-system.png"] = with_corner(tile_with(INDIGO, lambda i: (
        i.rect(10, 12, 54, 42, W, r=3), i.rect(14, 16, 50, 38, INDIGO[1] + (255,), r=1), i.rect(28, 42, 36, 48, W),
        i.rect(20, 48, 44, 52, W, r=2))), ORANGE, lambda g: g_gear(g, r=22))
    d["settings-device.png"] = with_corner(tile_with(INDIGO, lambda i: g_device(i, W, INDIGO[0] + (255,))), ORANGE,
                                           lambda g: g_gear(g, r=22))
    d["settings-factory.png"] = with_corner(tile_with(INDIGO, lambda i: i.poly(
        [(10, 52), (10, 30), (20, 24), (20, 30), (30, 24), (30, 30), (40, 24), (40, 12), (48, 12), (48, 52)], W)),
        ORANGE, lambda g: g_gear(g, r=22))
    d["settings-management.png"] = tile_with(INDIGO, lambda i: (
        *[i.rect(13, y - 2, 51, y + 2, W, r=2) for y in (20, 32, 44)],
        *[i.circle(x, y, 5.5) for x, y in ((24, 20), (42, 32), (30, 44))]))
    d["led.png"] = tile_with(INDIGO, lambda i: (
        i.circle(32, 28, 11), i.rect(26, 38, 38, 44, W, r=1), i.rect(28, 46, 36, 50, W, r=1),
        *[i.stroke([(32 + 15 * math.cos(a), 28 + 15 * math.sin(a)), (32 + 20 * math.cos(a), 28 + 20 * math.sin(a))],
                   3.5) for a in (math.radians(x) for x in (-180, -135, -90, -45, 0))]))
    d["function.png"] = tile_with(INDIGO, lambda i: i.text(32, 33, "f(x)", 21))
    d["interface.png"] = tile_with(INDIGO, lambda i: (
        i.rect(10, 12, 54, 52, W, r=4), i.rect(14, 22, 50, 48, INDIGO[1] + (255,), r=1),
        *[i.circle(x, 17, 2, INDIGO[1] + (255,)) for x in (16, 22, 28)]))
    d["word-bi.png"] = tile_with(INDIGO, lambda i: g_bits(i, W, "BI"))
    d["word-bo.png"] = tile_with(INDIGO, lambda i: g_bits(i, W, "BO"))
    d["word-comm.png"] = tile_with(INDIGO, lambda i: g_bits(i, W, "COM"))
    d["word-func.png"] = tile_with(INDIGO, lambda i: g_bits(i, W, "FUN"))
    d["word-led.png"] = tile_with(INDIGO, lambda i: g_bits(i, W, "LED"))

    # Values, inputs and outputs.
    d["analog.png"] = tile_with(GREEN, lambda i: (i.arc(32, 38, 20, 180, 360, 5), i.stroke([(32, 38), (44, 24)], 4.5),
                                                  i.circle(32, 38, 5), i.rect(10, 46, 54, 50, W, r=2)))
    d["analog-data.png"] = tile_with(GREEN, lambda i: (g_wave(i, W, 30, 12), i.rect(10, 46, 54, 50, W, r=2)))
    d["value-protect.png"] = tile_with(GREEN, lambda i: (g_shield(i), g_tick(i, GREEN[1] + (255,), 5)))
    d["value-measure.png"] = tile_with(GREEN, lambda i: (i.circle(32, 32, 20, None, W, 5),
                                                         g_wave(i, W, 32, 7, 4.5, 20, 44)))
    d["value-pulse.png"] = tile_with(GREEN, lambda i: i.stroke(
        [(8, 44), (16, 44), (16, 20), (26, 20), (26, 44), (38, 44), (38, 20), (48, 20), (48, 44), (56, 44)], 4.5))
    d["BI.png"] = tile_with(GREEN, lambda i: i.text(32, 33, "BI", 24))
    d["BO.png"] = tile_with(GREEN, lambda i: i.text(32, 33, "BO", 24))
    d["kairu.png"] = tile_with(GREEN, lambda i: (
        i.stroke([(8, 32), (22, 32)], 4.5), i.poly([(20, 24), (30, 32), (20, 40)]),
        i.stroke([(32, 44), (52, 30)], 4.5), i.circle(32, 44, 4), i.stroke([(48, 44), (56, 44)], 4.5)))
    d["kaichu.png"] = tile_with(ORANGE, lambda i: (
        i.stroke([(8, 44), (16, 44)], 4.5), i.circle(18, 44, 4), i.stroke([(18, 44), (38, 30)], 4.5),
        i.stroke([(36, 44), (44, 44)], 4.5), i.stroke([(44, 32), (52, 32)], 4.5), i.poly([(50, 24), (58, 32),
                                                                                       (50, 40)])))
    d["kaichu-chuandong.png"] = with_corner(d["kaichu.png"], TEAL, lambda g: g_play(g, W, 35, 32, 16))
    d["yaban.png"] = tile_with(ORANGE, lambda i: (
        i.rect(8, 26, 56, 38, W, r=6), i.circle(16, 32, 3.6, ORANGE[1] + (255,)),
        i.circle(48, 32, 3.6, ORANGE[1] + (255,)), i.stroke([(16, 32), (16, 48)], 3), i.stroke([(48, 32), (48, 48)],
                                                                                                 3)))
    d["fault.png"] = tile_with(RED, g_lightning)
    d["fomu.png"] = tile_with(ORANGE, lambda i: (
        i.rect(8, 16, 56, 21, W, r=2), *[i.stroke([(x, 21), (x, 34)], 4) for x in (18, 32, 46)],
        *[i.rect(x - 6, 34, x + 6, 46, None, r=2, outline=W, width=3.5) for x in (18, 32, 46)]))

    # Reports.
    d["report-tiaozha.png"] = tile_with(ORANGE, lambda i: (g_doc(i, W, False),
                                                           i.poly([(36, 18), (24, 36), (32, 36), (28, 50), (41, 31),
                                                                   (33, 31), (38, 18)], ORANGE[1] + (255,))))
    d["report-zijian.png"] = tile_with(ORANGE, lambda i: (g_shield(i), g_magnifier(i, 30, 29, 7, ORANGE[1] + (255,),
                                                                                   4)))
    d["report-yaoxin.png"] = tile_with(ORANGE, lambda i: (
        i.rect(10, 14, 54, 28, None, r=7, outline=W, width=4), i.circle(20, 21, 4),
        i.rect(10, 36, 54, 50, W, r=7), i.circle(44, 43, 4, ORANGE[1] + (255,))))
    d["report-jilu.png"] = tile_with(ORANGE, lambda i: (
        i.rect(14, 12, 50, 54, W, r=4), i.rect(24, 8, 40, 16, ORANGE[1] + (255,), r=3),
        i.rect(26, 10, 38, 14, W, r=1), *[i.rect(20, y - 1.5, 44, y + 1.5, ORANGE[1] + (255,)) for y in (26, 34, 42)]))
    d["report-log.png"] = tile_with(ORANGE, lambda i: (
        i.rect(12, 10, 52, 54, W, r=4), *[i.circle(19, y, 2.5, ORANGE[1] + (255,)) for y in (21, 32, 43)],
        *[i.rect(25, y - 1.8, 46, y + 1.8, ORANGE[1] + (255,)) for y in (21, 32, 43)]))

    # Recordings.
    d["comtrade.png"] = tile_with(PURPLE, lambda i: (g_wave(i, W, 24, 9, 4.5), g_wave(i, (255, 255, 255, 170), 40, 9,
                                                                                    4.5, phase=2.1)))
    d["comtrade-setting.png"] = with_corner(tile_with(PURPLE, lambda i: g_wave(i, W, 28, 11, 4.5, 8, 48)), ORANGE,
                                            lambda g: g_gear(g, r=22))
    d["comtrade-sort.png"] = tile_with(PURPLE, lambda i: (
        *[i.rect(12, y - 2.5, x, y + 2.5, W, r=2.5) for y, x in ((18, 40), (30, 32), (42, 24))],
        g_arrow_down(i, W, 48, 14, 48, 4.5)))
    d["comtrade-sort2.png"] = tile_with(PURPLE, lambda i: (
        g_arrow_up(i, W, 22, 50, 14, 4.5), g_arrow_down(i, W, 42, 14, 50, 4.5)))
    d["full-view.png"] = tile_with(PURPLE, lambda i: (
        *[i.stroke(p, 5) for p in ([(12, 24), (12, 12), (24, 12)], [(40, 12), (52, 12), (52, 24)],
                                   [(52, 40), (52, 52), (40, 52)], [(24, 52), (12, 52), (12, 40)])],
        i.rect(22, 22, 42, 42, None, r=2, outline=W, width=3.5)))
    d["zoom-in.png"] = tile_with(PURPLE, lambda i: (g_magnifier(i, 27, 27, 14), i.stroke([(20, 27), (34, 27)], 4.5),
                                                    i.stroke([(27, 20), (27, 34)], 4.5)))
    d["zoom-out.png"] = tile_with(PURPLE, lambda i: (g_magnifier(i, 27, 27, 14), i.stroke([(20, 27), (34, 27)], 4.5)))

    # Tools.
    d["tool.png"] = tile_with(PURPLE, layer(g_wrench))
    d["logs.png"] = tile_with(PURPLE, lambda i: g_doc(i, W, True, PURPLE[1] + (255,)))
    d["parse.png"] = tile_with(PURPLE, lambda i: i.text(32, 31, "{ }", 24))
    d["labels.png"] = tile_with(PURPLE, lambda i: (i.poly([(10, 24), (24, 12), (54, 12), (54, 52), (24, 52), (10, 40)], W),
                                                   i.circle(22, 32, 4, PURPLE[1] + (255,)),
                                                   *[i.rect(30, y - 1.8, 48, y + 1.8, PURPLE[1] + (255,))
                                                     for y in (24, 32, 40)]))
    d["manual.png"] = tile_with(PURPLE, lambda i: (
        i.poly([(8, 16), (30, 12), (30, 52), (8, 54)], W), i.poly([(34, 12), (56, 16), (56, 54), (34, 52)], W)))

    # Views and common actions.
    d["find.png"] = tile_with(SLATE, lambda i: g_magnifier(i, 28, 28, 14))
    d["open.png"] = tile_with(SLATE, g_folder)
    d["save.png"] = tile_with(SLATE, lambda i: (
        i.poly([(12, 12), (46, 12), (52, 18), (52, 52), (12, 52)], W), i.rect(20, 12, 42, 24, SLATE[1] + (255,)),
        i.rect(35, 14, 40, 22, W), i.rect(19, 33, 45, 52, SLATE[1] + (255,), r=2)))
    d["export.png"] = tile_with(GREEN, lambda i: (
        i.stroke([(34, 14), (14, 14), (14, 50), (50, 50), (50, 30)], 5), i.stroke([(28, 36), (50, 14)], 5),
        i.poly([(36, 10), (54, 10), (54, 28)])))
    d["copy.png"] = tile_with(SLATE, lambda i: (i.rect(12, 10, 38, 40, None, r=3, outline=W, width=4),
                                                i.rect(24, 22, 52, 54, W, r=3)))
    d["clear.png"] = tile_with(SLATE, lambda i: (
        i.rect(14, 16, 50, 21, W, r=2), i.rect(26, 10, 38, 16, None, r=2, outline=W, width=3.5),
        i.poly([(18, 24), (46, 24), (43, 54), (21, 54)], W),
        *[i.rect(x - 1.5, 30, x + 1.5, 48, SLATE[1] + (255,)) for x in (26, 32, 38)]))
    d["refresh.png"] = tile_with(SLATE, lambda i: g_refresh(i))
    d["stop-refresh.png"] = with_corner(tile_with(SLATE, lambda i: g_refresh(i, W, 28, 28, 14)), RED,
                                        lambda g: g.rect(16, 16, 48, 48, W, r=4))
    d["list.png"] = tile_with(SLATE, lambda i: g_lines(i))
    d["all.png"] = tile_with(SLATE, lambda i: [i.rect(x, y, x + 17, y + 17, W, r=3) for x in (12, 35) for y in (12, 35)])
    d["select-all.png"] = tile_with(SLATE, lambda i: (
        *[i.rect(x, y, x + 6, y + 3, W) for x in (12, 22, 32, 42) for y in (12, 49)],
        *[i.rect(x, y, x + 3, y + 6, W) for x in (12, 49) for y in (17, 27, 37)], g_tick(i, W, 5.5)))
    d["float.png"] = tile_with(SLATE, lambda i: (i.rect(10, 10, 40, 36, None, r=3, outline=W, width=4),
                                                 i.rect(24, 26, 54, 54, W, r=3),
                                                 i.rect(24, 26, 54, 33, (255, 255, 255, 255), r=3)))
    d["rename.png"] = tile_with(SLATE, lambda i: (
        i.rect(8, 22, 56, 42, None, r=3, outline=W, width=3.5), i.rect(14, 28, 17, 36, W),
        i.poly([(30, 48), (48, 12), (56, 16), (38, 52), (29, 55)], W)))
    d["font.png"] = tile_with(SLATE, lambda i: i.text(32, 32, "Aa", 28))
    d["font-size.png"] = tile_with(SLATE, lambda i: (i.text(24, 33, "A", 30), i.text(45, 38, "A", 17),
                                                     i.poly([(45, 12), (51, 20), (39, 20)])))
    d["start.png"] = tile_with(GREEN, lambda i: g_play(i, W, 35, 32, 15))
    d["resume.png"] = tile_with(GREEN, lambda i: (i.rect(15, 18, 21, 46, W, r=2), g_play(i, W, 38, 32, 14)))
    d["pause.png"] = tile_with(SLATE, lambda i: (i.rect(20, 16, 28, 48, W, r=2), i.rect(36, 16, 44, 48, W, r=2)))
    d["prev.png"] = tile_with(SLATE, lambda i: i.stroke([(38, 16), (24, 32), (38, 48)], 6.5))
    d["next.png"] = tile_with(SLATE, lambda i: i.stroke([(26, 16), (40, 32), (26, 48)], 6.5))
    d["end.png"] = tile_with(SLATE, lambda i: (g_play(i, W, 30, 32, 14), i.rect(42, 18, 48, 46, W, r=2)))
    d["auto-scroll.png"] = tile_with(SLATE, lambda i: (
        *[i.rect(12, y - 2, 30, y + 2, W, r=2) for y in (16, 26, 36, 46)], g_arrow_down(i, W, 44, 14, 48, 5)))

    # Style-sheet grips: drawn as a short row of dots.
    return d


def grips(out_dir):
    for name, (w, h) in (("splitter-horizontal.png", (6, 30)), ("splitter-vertical.png", (30, 6))):
        ic = Icon(w=w, h=h)
        for k in range(5):
            c = (k - 2) * 6
            x, y = (w / 2, h / 2 + c) if h > w else (w / 2 + c, h / 2)
            ic.circle(x, y, 1.2, (120, 126, 136, 255))
        ic.save(os.path.join(out_dir, name))


# --- loading animations -------------------------------------------------------------------------
def spinner_frames(size, kind):
    frames = []
    n = 24
    for f in range(n):
        img = Image.new("RGBA", (size * SS, size * SS), (255, 255, 255, 0))
        d = ImageDraw.Draw(img)
        c = size * SS / 2
        if kind == "dots":
            for k in range(12):
                a = 2 * math.pi * k / 12 - math.pi / 2
                age = ((f / 2 - k) % 12) / 12
                alpha = int(255 * (1 - age) ** 1.6)
                r = size * SS * 0.36
                rr = size * SS * (0.075 - 0.03 * age)
                x, y = c + r * math.cos(a), c + r * math.sin(a)
                d.ellipse((x - rr, y - rr, x + rr, y + rr), fill=(36, 108, 196, max(alpha, 40)))
        elif kind == "ring":
            r = size * SS * 0.38
            w = size * SS * 0.085
            d.ellipse((c - r, c - r, c + r, c + r), outline=(220, 226, 234, 255), width=int(w))
            start = 360 * f / n - 90
            d.arc((c - r, c - r, c + r, c + r), start, start + 100, fill=(255, 140, 40, 255), width=int(w))
            d.arc((c - r, c - r, c + r, c + r), start + 180, start + 280, fill=(36, 108, 196, 255), width=int(w))
        else:  # "bars"
            for k in range(8):
                a = 2 * math.pi * k / 8 - math.pi / 2
                age = ((f / 3 - k) % 8) / 8
                col = (46, 150, 80, int(60 + 195 * (1 - age)))
                r0, r1 = size * SS * 0.2, size * SS * 0.4
                w = size * SS * 0.07
                x0, y0 = c + r0 * math.cos(a), c + r0 * math.sin(a)
                x1, y1 = c + r1 * math.cos(a), c + r1 * math.sin(a)
                d.line([(x0, y0), (x1, y1)], fill=col, width=int(w))
                for (x, y) in ((x0, y0), (x1, y1)):
                    d.ellipse((x - w / 2, y - w / 2, x + w / 2, y + w / 2), fill=col)
        frames.append(img.resize((size, size), Image.LANCZOS))
    return frames


def save_gif(path, frames):
    # GIF has one-bit transparency: index 255 is the clear colour, pixels under half opacity clear.
    out = []
    for fr in frames:
        bg = Image.new("RGBA", fr.size, (255, 255, 255, 255))
        flat = Image.alpha_composite(bg, fr).convert("RGB")
        p = flat.quantize(colors=255, method=Image.MEDIANCUT, dither=Image.NONE)
        pal = p.getpalette()[: 255 * 3] + [255, 255, 255]
        p.putpalette(pal)
        alpha = fr.getchannel("A")
        mask = alpha.point(lambda a: 255 if a < 100 else 0)
        p.paste(255, mask=mask)
        out.append(p)
    out[0].save(path, save_all=True, append_images=out[1:], duration=50, loop=0, transparency=255, disposal=2,
                optimize=False)


# --- edition logos ------------------------------------------------------------------------------
def logo(path, subtitle, accent):
    w, h = 454, 120
    img = Image.new("RGBA", (w * 2, h * 2), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # Emblem: a shield with a sine wave through it.
    d.rounded_rectangle((8, 20, 208, 220), radius=44, fill=accent)
    pts = [(30 + 150 * k / 60, 120 - 46 * math.sin(2 * math.pi * k / 60)) for k in range(61)]
    d.line(pts, fill=(255, 255, 255), width=16, joint="curve")
    d.ellipse((96, 108, 120, 132), fill=(255, 170, 60))
    f = ImageFont.truetype(FONT_BOLD, 120)
    d.text((240, 118), "TORV", font=f, fill=(44, 52, 64), anchor="lm")
    if subtitle:
        f2 = ImageFont.truetype(FONT_COND, 36)
        d.text((246, 200), subtitle, font=f2, fill=accent, anchor="ls")
    out = img.resize((w, h), Image.LANCZOS)
    left, top, right, bottom = out.getbbox()
    out.crop((0, 0, min(w, right + 4), h)).save(path)


# --- label templates ----------------------------------------------------------------------------
def label(path, w, h, lines, y0, step):
    """An upright blank product label, stored a quarter turn round with EXIF orientation 8."""
    img = Image.new("RGB", (w, h), (252, 252, 248))
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, w - 1, h - 1), outline=(120, 120, 120), width=2)
    d.rectangle((5, 5, w - 6, h - 6), outline=(190, 190, 190), width=1)
    for k in range(lines):
        y = y0 + k * step + 6
        if y < h - 8:
            for x in range(14, w - 12, 6):
                d.line([(x, y), (x + 2, y)], fill=(200, 200, 200))
    stored = img.transpose(Image.ROTATE_270)  # orientation 8 turns it back by ROTATE_90
    exif = Image.Exif()
    exif[0x0112] = 8
    stored.save(path, "JPEG", quality=92, exif=exif.tobytes())


def main():
    icon_dir = os.path.join(RES, "icon")
    os.makedirs(icon_dir, exist_ok=True)
    save_all(icon_dir, icons())
    grips(icon_dir)
    save_gif(os.path.join(icon_dir, "loading.gif"), spinner_frames(100, "dots"))
    save_gif(os.path.join(icon_dir, "loading2.gif"), spinner_frames(140, "ring"))
    save_gif(os.path.join(icon_dir, "loading3.gif"), spinner_frames(142, "bars"))

    logo_dir = os.path.join(RES, "logo")
    os.makedirs(logo_dir, exist_ok=True)
    logo(os.path.join(logo_dir, "logo.png"), "ONLINE DEBUGGING", (36, 108, 196))
    logo(os.path.join(logo_dir, "logo-en.png"), "RELAY TOOLS", (18, 134, 128))
    logo(os.path.join(logo_dir, "logo-ru.png"), "RELAY SERVICE", (200, 56, 56))
    logo(os.path.join(logo_dir, "logo-plain.png"), "", (92, 104, 120))

    label_dir = os.path.join(RES, "label")
    os.makedirs(label_dir, exist_ok=True)
    label(os.path.join(label_dir, "L1.jpg"), 135, 499, 8, 50, 60)
    label(os.path.join(label_dir, "L2.jpg"), 127, 335, 10, 60, 60)
    label(os.path.join(label_dir, "L3.jpg"), 135, 632, 10, 60, 60)
    count = len([n for n in os.listdir(icon_dir) if n.endswith((".png", ".gif"))])
    print(f"{count} images in {icon_dir}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
