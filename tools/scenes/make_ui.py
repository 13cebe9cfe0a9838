#!/usr/bin/env python3
"""Lays out the game's user interface and writes it into the boot scene.

    tools/scenes/make_ui.py [ASSETS]      rewrites ASSETS/scenes/Boot.json's "UI" and "HyperConsole"
                                          objects and the UI templates under ASSETS/templates/
                                          (default: the assets/ folder beside tools/)

The boot scene keeps everything else as it is; running the tool again gives the same files. Change the
layout here, not in Boot.json, and commit both. The pictures come from tools/ui/make_sprites.py, whose
nine-slice borders are read from it so that a stretched picture and its border never disagree.

Layout, in canvas units of the 1080x1920 reference screen (+Y up; an element's position is its anchored
position, relative to its anchors in the parent):
  UI (screen canvas, HyperUI)
    StartView          tap-anywhere panel with the hand and "TAP TO PLAY", shop button
    ShopView           item tabs over a full-screen backdrop; close button
    HUD (safe area)    WorldProgressBarView (start screen), HyperProgressBar and CoinCounterView (in game)
    VictoryView, LoseView, UnlockView   end-of-level screens over a dimmed level
    LoadingView        title and loading line over everything
  HyperConsole         the console's own canvas on top: activation button (top-left), Container of widgets
Every view's content is its first child ("Content"); the views hide it when they are created.
"""

import json
import os
import sys

sys.dont_write_bytecode = True  # leave no cache beside the tools
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
import make_sprites  # noqa: E402  (the nine-slice borders)

# --- palette --------------------------------------------------------------------------------------------
INK = "#1c2340"          # dark text and outlines
DIM = "#121833d0"        # backdrop over the level behind the end-of-level screens
DIM_RED = "#3a1420d8"    # backdrop of the defeat screen
BLUE = "#3f6fe0"
DEEP_BLUE = "#243f9e"
GREEN = "#2fbf63"
ORANGE = "#ff9f1c"
RED = "#ee4b57"
GOLD = "#ffc83a"
WHITE = "#ffffff"
PAPER = "#f3f5fb"        # light panels
SLATE = "#2a3358"
MUTED = "#a9b3d6"
SHADOW = "#0b0f2266"     # text shadows
CLEAR = "#ffffff00"      # invisible raycast targets

BIG = 132                # headings
TITLE = 96
LABEL = 64               # button captions
BODY = 52
SMALL = 40


# --- building blocks ------------------------------------------------------------------------------------

def comp(kind, **fields):
    return {"type": kind, "fields": fields} if fields else {"type": kind}


def ui_rect(size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return comp("UiRect", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor), pivot=list(pivot),
                sizeDelta=list(size))


def stretch(inset=(0, 0, 0, 0)):
    """Fills the parent, less (left, bottom, right, top) units."""
    left, bottom, right, top = inset
    return comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                sizeDelta=[-(left + right), -(bottom + top)]), [(left - right) / 2, (bottom - top) / 2]


def node(name, rect, pos=(0, 0), components=(), children=(), turn=0):
    obj = {"name": name}
    if pos != (0, 0) and list(pos) != [0, 0]:
        obj["position"] = [pos[0], pos[1], 0]
    if turn:
        obj["rotation"] = [0, 0, turn]
    obj["components"] = [rect] + list(components)
    if children:
        obj["children"] = list(children)
    return obj


def full(name, components=(), children=(), inset=(0, 0, 0, 0)):
    rect, pos = stretch(inset)
    return node(name, rect, pos, components, children)


def image(sprite=None, color=WHITE, sliced=None, raycast=False, **extra):
    fields = {"color": color, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    if sliced:
        fields["type"] = "Sliced"
        fields["border"] = list(make_sprites.SLICES[sliced])
    fields.update(extra)
    return comp("UiImage", **fields)


def label(text, size=BODY, color=WHITE, align="Center", raycast=False):
    return comp("UiText", text=text, fontSize=size, color=color, alignment=align, raycastTarget=raycast)


def text(name, value, size=BODY, color=WHITE, box=(900, 120), pos=(0, 0), anchor=(0.5, 0.5), align="Center",
         shadow=True, pivot=(0.5, 0.5)):
    """A text label; with `shadow` a dark copy sits under it, a few units lower."""
    lbl = node(name, ui_rect(box, anchor, pivot=pivot), pos, [label(value, size, color, align)])
    if not shadow:
        return [lbl]
    under = node(name + " Shadow", ui_rect(box, anchor, pivot=pivot), (pos[0], pos[1] - max(4, size // 16)),
                 [label(value, size, SHADOW, align)])
    return [under, lbl]


def call(path, component, operation):
    return {"object": path, "component": component, "operation": operation}


def button(name, caption, colour, size, pos, on_click, anchor=(0.5, 0.5), icon=None, caption_size=LABEL,
           caption_name="Caption"):
    """A raised, rounded button tinted `colour` with a caption (and an icon to its left)."""
    children = []
    if icon:
        icon_size = size[1] * 0.5
        children.append(node("Icon", ui_rect((icon_size * icon[1], icon_size)), (-size[0] / 2 + icon_size * 0.9, 4),
                             [image(icon[0], preserveAspect=True)]))
        offset = icon_size * 0.45
    else:
        offset = 0
    children += text(caption_name, caption, caption_size, WHITE, (size[0] - 60 - 2 * offset, size[1] - 30), (offset, 4))
    return node(name, ui_rect(size, anchor), pos,
                [image("UI/Button.png", colour, sliced="Button", raycast=True),
                 comp("UiButton", onClick=on_click)], children)


def text_button(name, caption, pos, on_click, color=MUTED, size=(600, 110)):
    """A button that is only its caption (the quiet way on: "NO, THANKS")."""
    return node(name, ui_rect(size), pos,
                [label(caption, BODY, color, raycast=True), comp("UiButton", onClick=on_click)])


def round_button(name, icon, colour, diameter, pos, on_click, anchor=(0.5, 0.5)):
    return node(name, ui_rect((diameter, diameter), anchor), pos,
                [image("UI/Circle.png", colour, raycast=True), comp("UiButton", onClick=on_click)],
                [node("Icon", ui_rect((diameter * 0.55, diameter * 0.55)), (0, 0), [image(icon, preserveAspect=True)])])


def view(name, kind, content_children, backdrop=None, fields=None):
    """A view object with its content child; the content is a full-screen element (with a backdrop
    colour when given) holding a safe-area panel for what must stay clear of a notch."""
    content = []
    if backdrop:
        content.append(full("Backdrop", [image(color=backdrop, raycast=True)]))
    content.append(full("Safe", [comp("SafeArea")], content_children))
    return full(name, [comp(kind, **(fields or {}))], [full("Content", children=content)])


# --- screens --------------------------------------------------------------------------------------------

def loading_view():
    return view("LoadingView", "LoadingView", [
        node("Glow", ui_rect((1100, 1100)), (0, 160), [image("UI/Circle.png", "#ffffff14")]),
        node("Ball", ui_rect((300, 300)), (0, 330), [image("UI/Circle.png", GOLD)], [
            node("Shine", ui_rect((120, 120)), (-60, 60), [image("UI/Circle.png", "#ffffff60")]),
        ]),
        *text("Title", "ROLLBOMB", 170, WHITE, (1000, 220), (0, 20)),
        *text("Loading", "LOADING...", BODY, MUTED, (800, 100), (0, 260), (0.5, 0), shadow=False),
    ], backdrop=DEEP_BLUE)


def start_view():
    panel = full("StartScreenPanel", [image(color=CLEAR, raycast=True), comp("StartScreenPanel")], [
        node("Hand", ui_rect((200, 200), (0.5, 0)), (40, 420),
             [image("UI/Hand.png"), comp("SinMove", axis=[0, 1, 0], distance=40, frequency=5)]),
        node("Tap Ring", ui_rect((170, 170), (0.5, 0)), (10, 510), [image("UI/Ring.png", "#ffffffa0")]),
        *text("Hint", "TAP TO PLAY", TITLE, WHITE, (1000, 140), (0, 260), (0.5, 0)),
    ])
    shop = round_button("ShopButton", "UI/Bag.png", ORANGE, 190, (-150, 170),
                        [call("UI/StartView", "StartView", "ShopButton_Clicked")], anchor=(1, 0))
    return view("StartView", "StartView", [panel, shop],
                fields={"ShopButton": {"object": "UI/StartView/Content/Safe/ShopButton"}})


def world_progress_view(tutorial_levels):
    base = "UI/HUD/WorldProgressBarView/Content"
    return full("WorldProgressBarView", [comp("WorldProgressBarView", **{
        "CurrentWorldSprite": {"object": base + "/Bar/CurrentWorld"},
        "NextWorldSprite": {"object": base + "/Bar/NextWorld"},
        "LevelMarkerPrefab": "LevelMarker",
        "CurrentLevelText": {"object": base + "/Level"},
        "LevelsContainer": {"object": base + "/Bar/Levels"},
        "NumTutorialLevels": tutorial_levels,
    })], [full("Content", children=[
        *text("Level Shadow", "LEVEL 1", TITLE, SHADOW, (900, 130), (0, -170), (0.5, 1), shadow=False),
        *text("Level", "LEVEL 1", TITLE, WHITE, (900, 130), (0, -164), (0.5, 1), shadow=False),
        node("Bar", ui_rect((920, 190), (0.5, 1)), (0, -330), [image("UI/Pill.png", "#1c234099", sliced="Pill")], [
            node("CurrentWorld", ui_rect((170, 170), (0, 0.5)), (95, 0), [image("Worlds/World1.png")]),
            node("NextWorld", ui_rect((170, 170), (1, 0.5)), (-95, 0), [image("Worlds/World2.png")]),
            node("Levels", ui_rect((600, 90)), (0, 0), [comp("UiStackLayout", axis="Horizontal", spacing=20)]),
        ]),
    ])])


def level_progress_view():
    base = "UI/HUD/HyperProgressBar/Content"
    return full("HyperProgressBar", [comp("HyperProgressBar", **{
        "ValueSprite": {"object": base + "/Bar/Fill"},
        "VerticalSprite": {"object": base + "/Bar/Marker"},
        "CurrentLevelText": {"object": base + "/Current/Number"},
        "NextLevelText": {"object": base + "/Next/Number"},
    })], [full("Content", children=[
        node("Bar", ui_rect((560, 60), (0.5, 1)), (0, -100), children=[
            node("Track", stretch((-8, -8, -8, -8))[0], (0, 0),
                 [image("UI/ProgressTrack.png", "#1c2340b0", sliced="ProgressTrack")]),
            node("Fill", stretch()[0], (0, 0), [image("UI/ProgressFill.png", GREEN, type="Filled",
                                                      fillMethod="Horizontal")]),
            node("Marker", ui_rect((22, 92)), (-280, 0), [image("UI/Pill.png", WHITE)]),
        ]),
        node("Current", ui_rect((120, 120), (0.5, 1)), (-360, -100), [image("UI/Circle.png", GREEN)],
             [node("Number", ui_rect((110, 90)), (0, 2), [label("1", BODY, WHITE)])]),
        node("Next", ui_rect((120, 120), (0.5, 1)), (360, -100), [image("UI/Circle.png", SLATE)],
             [node("Number", ui_rect((110, 90)), (0, 2), [label("2", BODY, WHITE)])]),
    ])])


def coin_counter_view():
    value = {"object": "UI/HUD/CoinCounterView/Content/Pill/Value"}
    return full("CoinCounterView", [comp("CoinCounterView", Text=value)], [full("Content", children=[
        node("Pill", ui_rect((300, 100), (1, 1), pivot=(1, 1)), (-36, -210),
             [image("UI/Pill.png", "#1c2340b0", sliced="Pill")], [
            node("Coin", ui_rect((92, 92), (0, 0.5)), (52, 0), [image("UI/Coin.png")]),
            node("Value", ui_rect((170, 90), (1, 0.5), pivot=(1, 0.5)), (-30, 2), [label("0", BODY, WHITE, "Right")]),
        ]),
    ])])


def rewarded_pair(get_name, get_caption, get_call, no_call, next_name, next_caption, next_call,
                  get_caption_name="Caption", y=-440):
    """The video button, its "NO, THANKS" beneath, and the plain button shown instead of both."""
    return [
        button(get_name, get_caption, ORANGE, (700, 190), (0, y), [get_call], icon=("UI/Video.png", 4 / 3),
               caption_name=get_caption_name),
        text_button("NoThanks", "NO, THANKS", (0, y - 190), [no_call]),
        button(next_name, next_caption, GREEN, (700, 190), (0, y), [next_call]),
    ]


CONFETTI = [GOLD, GREEN, "#4da6ff", RED, "#b26bff", WHITE]


def confetti():
    """A still shower of confetti down both sides of the victory screen's top, clear of its texts, the
    same on every run."""
    pieces = []
    for i in range(18):
        x = (1 if i % 2 else -1) * (370 + (i * 53) % 140)
        y = -40 - (i * 97) % 700
        size = 26 + (i * 7) % 18
        pieces.append(node("Piece %d" % (i + 1), ui_rect((size, size * 0.6), (0.5, 1)), (x, y),
                           [image("UI/Confetti.png", CONFETTI[i % len(CONFETTI)])], turn=(i * 47) % 180))
    return full("Confetti", children=pieces)


def victory_view():
    path = "UI/VictoryView"
    base = path + "/Content/Safe"
    unlock = node("Unlock", ui_rect((520, 520)), (0, 140), children=[
        node("UnlockFx", ui_rect((760, 760)), (0, 0), [image("UI/Rays.png", "#ffe27acc"),
                                                        comp("Rotate", Speed=[0, 0, 30])]),
        node("Empty", ui_rect((360, 360)), (0, 30), [image("Items/BallClassic_UnlockEmpty.png")]),
        node("Full", ui_rect((360, 360)), (0, 30), [image("Items/BallClassic_UnlockFull.png",
                                                         type="Filled", fillMethod="Vertical", fillOrigin=0)]),
        *text("Percent", "0%", TITLE, WHITE, (400, 120), (0, -220)),
    ])
    money = node("Money", ui_rect((440, 150)), (0, -250), [image("UI/Pill.png", "#1c2340c0", sliced="Pill")], [
        node("Coin", ui_rect((110, 110), (0, 0.5)), (95, 0), [image("UI/Coin.png")]),
        node("Plus", ui_rect((70, 120), (0, 0.5), pivot=(0, 0.5)), (165, 4), [label("+", TITLE, GOLD, "Left")]),
        node("Value", ui_rect((280, 120), (0, 0.5), pivot=(0, 0.5)), (225, 4), [label("0", TITLE, GOLD, "Left")]),
    ])
    buttons = full("Buttons", [comp("VictoryViewRvHandler", **{
        "btnGetMul": {"object": base + "/Buttons/GetMul"},
        "btnNoThanks": {"object": base + "/Buttons/NoThanks"},
        "btnNext": {"object": base + "/Buttons/Next"},
    })], rewarded_pair("GetMul", "GET X3", call(path, "VictoryView", "onBtnExtraMul_Clicked"),
                       call(path, "VictoryView", "onBtnNo_Clicked"), "Next", "NEXT",
                       call(path, "VictoryView", "onBtnNext_Clicked"), get_caption_name="Multiplier", y=-560))
    children = [
        confetti(),
        node("Stars", ui_rect((600, 180), (0.5, 1)), (0, -200), children=[
            node("Star 1", ui_rect((130, 130)), (-180, -20), [image("UI/Star.png")]),
            node("Star 2", ui_rect((180, 180)), (0, 10), [image("UI/Star.png")]),
            node("Star 3", ui_rect((130, 130)), (180, -20), [image("UI/Star.png")]),
        ]),
        *text("Heading", "VICTORY!", BIG, GOLD, (1000, 170), (0, -400), (0.5, 1)),
        *text("Level", "LEVEL 1", BODY, WHITE, (800, 90), (0, -510), (0.5, 1)),
        unlock, money, buttons,
    ]
    return view("VictoryView", "VictoryView", children, backdrop=DIM, fields={
        "Globals": {"asset": "Globals"},
        "LevelText": {"object": base + "/Level"},
        "MulText": {"object": base + "/Buttons/GetMul/Multiplier"},
        "LevelMoneyText": {"object": base + "/Money/Value"},
        "UnlockContainer": {"object": base + "/Unlock"},
        "UnlockFx": {"object": base + "/Unlock/UnlockFx"},
        "UnlockText": {"object": base + "/Unlock/Percent"},
        "EmptyImage": {"object": base + "/Unlock/Empty"},
        "UnlockImage": {"object": base + "/Unlock/Full"},
    })


def lose_view():
    path = "UI/LoseView"
    base = path + "/Content/Safe"
    buttons = full("Buttons", [comp("LoseViewRvHandler", **{
        "btnRevive": {"object": base + "/Buttons/Revive"},
        "btnNoThanks": {"object": base + "/Buttons/NoThanks"},
        "btnRestart": {"object": base + "/Buttons/Restart"},
    })], rewarded_pair("Revive", "REVIVE", call(path, "LoseView", "onRevive_Clicked"),
                       call(path, "LoseView", "onBtnNo_Clicked"), "Restart", "RESTART",
                       call(path, "LoseView", "onBtnRestart_Clicked"), y=-300))
    children = [
        *text("Level", "LEVEL 1", TITLE, WHITE, (900, 130), (0, -330), (0.5, 1)),
        *text("Heading", "FAILED", BIG, RED, (1000, 170), (0, -470), (0.5, 1)),
        node("Badge", ui_rect((380, 380)), (0, 160), [image("UI/Circle.png", "#ffffff18")], [
            node("Cross", ui_rect((260, 260)), (0, 0), [image("UI/Circle.png", RED)], [
                node("Icon", ui_rect((140, 140)), (0, 0), [image("UI/Close.png")]),
            ]),
        ]),
        buttons,
    ]
    return view("LoseView", "LoseView", children, backdrop=DIM_RED,
                fields={"LevelText": {"object": base + "/Level"}})


def unlock_view():
    path = "UI/UnlockView"
    base = path + "/Content/Safe"
    children = [
        *text("Heading", "NEW ITEM!", BIG, GOLD, (1000, 170), (0, -300), (0.5, 1)),
        *text("Subheading", "UNLOCKED FOR YOU", BODY, WHITE, (900, 90), (0, -420), (0.5, 1)),
        node("Rays", ui_rect((900, 900)), (0, 180),
             [image("UI/Rays.png", "#ffe27acc"), comp("Rotate", Speed=[0, 0, 24])]),
        node("Item", ui_rect((440, 440)), (0, 180), [image("Items/BallClassic_UnlockFull.png")]),
        button("Claim", "CLAIM", ORANGE, (700, 190), (0, -400), [call(path, "UnlockView", "onClaim_Clicked")],
               icon=("UI/Video.png", 4 / 3)),
        text_button("NoThanks", "NO, THANKS", (0, -590), [call(path, "UnlockView", "onBtnNo_Clicked")]),
    ]
    return view("UnlockView", "UnlockView", children, backdrop=DIM, fields={
        "ShopController": {"object": "ShopController"},
        "UnlockImage": {"object": base + "/Item"},
    })


# --- shop -----------------------------------------------------------------------------------------------

TABS = [("Balls", 0, "BALLS", "#4a6fe3"), ("Trails", 1, "TRAILS", "#8a55e0")]
ITEMS_PER_PAGE = 4
CELL = 360
CELL_GAP = 40


def shop_items(assets):
    """The shipped items of the inventory, as (asset name, type, order, item name)."""
    inventory = json.load(open(os.path.join(assets, "data", "Inventory.json")))
    items = []
    for entry in inventory["fields"]["Items"]:
        name = entry["asset"]
        fields = json.load(open(os.path.join(assets, "data", name + ".json")))["fields"]
        items.append((name, fields.get("Type", 0), fields.get("Order", 0), fields.get("ItemName", name)))
    return items


def shop_tab(assets, name, item_type, caption, colour, index):
    path = "UI/ShopView/Content/Safe/Panel/Tabs/" + name
    items = sorted((i for i in shop_items(assets) if i[1] == item_type), key=lambda i: i[2])
    pages = []
    for p in range(0, len(items), ITEMS_PER_PAGE):
        cells = []
        for k, (asset, _, _, item_name) in enumerate(items[p:p + ITEMS_PER_PAGE]):
            col, row = k % 2, k // 2
            x = (col - 0.5) * (CELL + CELL_GAP)
            y = (0.5 - row) * (CELL + CELL_GAP)
            cells.append({"template": "ShopItem", "name": item_name, "position": [x, y, 0], "overrides": {
                "": {"ShopItemView": {"Model": {"asset": asset}}},
                "Name": {"UiText": {"text": item_name.upper()}},
            }})
        # A page as the ShopPage template makes it, written out: template instances take no children.
        pages.append(full("Page %d" % (len(pages) + 1), children=cells))
    marks = [{"template": "PaginatorMark", "name": "Mark %d" % (i + 1)} for i in range(len(pages))]
    button_x = -210 + index * 420
    tab = full(name, [comp("TabView", TabButton={"object": path + "/Button"}, AutoAddClickEvent=True),
                      comp("ShopTabViewBase", **{
                          "Controller": {"object": "ShopController"},
                          "ItemType": item_type,
                          "ItemsPerPage": ITEMS_PER_PAGE,
                          "Content": {"object": path + "/Body/Scroll/Pages"},
                          "PaginatorContainer": {"object": path + "/Body/Paginator"},
                          "ScrollContainer": {"object": path + "/Body/Scroll"},
                          "ItemViewPrefab": "ShopItem",
                          "PaginatorItemPrefab": "PaginatorMark",
                          "ShopPageViewPrefab": "ShopPage",
                          "NumFakeItems": 0,
                      })], [
        node("Button", ui_rect((400, 130), (0.5, 1), pivot=(0.5, 1)), (button_x, -40),
             [image("UI/Button.png", colour, sliced="Button", raycast=True), comp("UiButton")],
             text("Caption", caption, LABEL, WHITE, (360, 100), (0, 6))),
        full("Body", [image("UI/Panel.png", colour, sliced="Panel", raycast=True)], [
            node("Inner", stretch((24, 24, 24, 24))[0], (0, 0), [image("UI/Panel.png", PAPER, sliced="Panel")]),
            node("Scroll", stretch((30, 130, 30, 40))[0], (0, 45),
                 [image(color=CLEAR, raycast=True),
                  comp("UiScrollSnap", content={"object": path + "/Body/Scroll/Pages"})],
                 [full("Pages", children=pages)]),
            node("Paginator", ui_rect((600, 60), (0.5, 0)), (0, 70),
                 [comp("UiStackLayout", axis="Horizontal", spacing=24)],
                 children=marks),
        ], inset=(0, 0, 0, 150)),
    ])
    return tab


def shop_view(assets):
    path = "UI/ShopView"
    tabs = [shop_tab(assets, *t, index=i) for i, t in enumerate(TABS)]
    # The first tab starts in front: later siblings draw on top.
    tabs.reverse()
    children = [
        *text("Title", "SHOP", BIG, WHITE, (700, 170), (0, -330), (0.5, 1)),
        # Under the tabs' bodies only, not behind their buttons.
        node("Panel Shadow", ui_rect((980, 1090), (0.5, 1), pivot=(0.5, 1)), (0, -562),
             [image("UI/Shadow.png", "#000000a0", sliced="Shadow")]),
        node("Panel", ui_rect((940, 1200), (0.5, 1), pivot=(0.5, 1)), (0, -420), children=[
            full("Tabs", children=tabs),
        ]),
        round_button("Close", "UI/Close.png", RED, 170, (0, 170), [call(path, "ShopView", "ButtonClose_Clicked")],
                     anchor=(0.5, 0)),
    ]
    return view("ShopView", "ShopView", children, backdrop="#27336e")


def shop_templates():
    cell = {"object": node("ShopItem", ui_rect((CELL, CELL)), (0, 0), [
        image("UI/Panel.png", WHITE, sliced="Panel", raycast=True),
        comp("ShopItemView", **{
            "HiddenImage": {"object": "Hidden"},
            "LockedImage": {"object": "Locked"},
            "SelectedImage": {"object": "Selected"},
            "ThumbImage": {"object": "Thumb"},
            "LockedColor": "#8a93b8",
        })], [
        node("Thumb", ui_rect((220, 220)), (0, 30), [image(preserveAspect=True)]),
        node("Name", ui_rect((320, 70), (0.5, 0)), (0, 50), [label("", SMALL, INK)]),
        node("Locked", ui_rect((110, 110), (1, 1)), (-60, -60), [image("UI/Circle.png", SLATE)], [
            node("Icon", ui_rect((64, 64)), (0, 2), [image("UI/Lock.png")]),
        ]),
        node("Hidden", stretch((6, 6, 6, 6))[0], (0, 0), [image("UI/Hidden.png")]),
        node("Selected", stretch((-12, -12, -12, -12))[0], (0, 0), [image("UI/Frame.png", GREEN, sliced="Frame")]),
    ])}
    page = {"object": full("ShopPage")}
    mark = {"object": node("PaginatorMark", ui_rect((28, 28)), (0, 0), [image("UI/Circle.png", SLATE)])}
    marker = {"object": node("LevelMarker", ui_rect((84, 84)), (0, 0), [
        image("UI/MarkerPlain.png"),
        comp("WorldMarker", Active={"object": "Active"}, Finished={"object": "Finished"}),
    ], [
        full("Active", [image("UI/MarkerActive.png")]),
        full("Finished", [image("UI/MarkerFinished.png")]),
    ])}
    return {"ShopItem": cell, "ShopPage": page, "PaginatorMark": mark, "LevelMarker": marker}


# --- the console ----------------------------------------------------------------------------------------

def console(enabled):
    canvas = "HyperConsole/ConsoleCanvas"
    return {"name": "HyperConsole", "components": [comp("HyperConsole", **{
        "Enabled": enabled,
        "ConsoleCanvas": {"object": canvas},
        "Container": {"object": canvas + "/Container"},
        "ActivateButtonView": {"object": canvas + "/ActivateButton"},
        "ConsoleButton": "ConsoleButton",
        "ConsoleSlider": "ConsoleSlider",
        "ConsoleSelector": "ConsoleSelector",
    })], "children": [
        full("ConsoleCanvas", [comp("Canvas", sortOrder=100)], [
            # The console stacks its widgets down from the container's top; the backdrop reaches a little
            # beyond it, and is shown and hidden with it.
            node("Container", ui_rect((660, 560), (0, 1), pivot=(0, 1)), (70, -230), children=[
                node("Backdrop", stretch((-30, -30, -30, -30))[0], (0, 0),
                     [image("UI/Panel.png", "#1c2340f0", sliced="Panel", raycast=True)]),
            ]),
            node("ActivateButton", ui_rect((150, 150), (0, 1)), (95, -95),
                 [image("UI/Gear.png", WHITE, raycast=True), comp("UiButton", onClick=[
                     call("HyperConsole", "HyperConsole", "Show")])]),
        ])]}


# --- the scene ------------------------------------------------------------------------------------------

def tutorial_levels(boot):
    """The last level index of the catalogue's leading tutorial levels (-1 without any): the world bar
    stays hidden on their start screens."""
    loader = next(c for o in boot["objects"] for c in o.get("components", []) if c["type"] == "HyperLoader")
    last = -1
    for index, level in enumerate(loader["fields"]["Levels"]):
        if not level.get("tutorial"):
            break
        last = index
    return last


def ui_root(assets, boot):
    hud = full("HUD", [comp("SafeArea")], [world_progress_view(tutorial_levels(boot)), level_progress_view(),
                                            coin_counter_view()])
    return full("UI", [comp("Canvas", scale="WithScreen", referenceResolution=[1080, 1920], match=0.5),
                       comp("HyperUI")],
                [start_view(), shop_view(assets), hud, victory_view(), lose_view(), unlock_view(), loading_view()])


def write_json(path, value):
    text = json.dumps(value, indent=2) + "\n"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "w") as f:
        f.write(text)
    os.replace(path + ".tmp", path)
    print("wrote", path)


def main(argv):
    assets = os.path.normpath(argv[1] if len(argv) > 1 else
                              os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
    boot_path = os.path.join(assets, "scenes", "Boot.json")
    boot = json.load(open(boot_path))
    old_console = next((o for o in boot["objects"] if o.get("name") == "HyperConsole"), None)
    enabled = True
    if old_console:
        for c in old_console.get("components", []):
            if c["type"] == "HyperConsole":
                enabled = c.get("fields", {}).get("Enabled", True)
    mine = {"UI", "HyperConsole"}
    objects = []
    for o in boot["objects"]:
        if o.get("name") == "HyperConsole":
            objects.append(console(enabled))  # keeps its place: it runs right after the game controller
        elif o.get("name") not in mine:
            objects.append(o)
    if not any(o.get("name") == "HyperConsole" for o in objects):
        objects.append(console(enabled))
    objects.append(ui_root(assets, boot))
    boot["objects"] = objects
    write_json(boot_path, boot)
    for name, template in shop_templates().items():
        write_json(os.path.join(assets, "templates", name + ".json"), template)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
