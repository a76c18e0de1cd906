#!/usr/bin/env python3
"""Writes the layouts of the friends panel (FBFriends_TW.csb), the local-or-cloud choice
(GameInfo.csb) and the daily reward dialog (LogInGet.csb) into Resources/UI. Run it from the
repository root after changing it and commit the layouts it writes; their pictures are the
frames of art/UI/UI_Friends.sheet (and the yes button of UI_Game)."""
import json
import os

os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

import json
F = "Resource/UI/Friends/"
def text(name, s, pos, fs=28, color=(236,228,205,255), anchor=None, **kw):
    d = {"kind": "text", "name": name, "text": s, "fontSize": fs, "textColor": list(color),
         "outline": {"size": 2, "color": [24, 18, 38, 255]}, "position": list(pos)}
    if anchor: d["anchor"] = list(anchor)
    d.update(kw); return d
def sprite(name, pic, pos, **kw):
    d = {"kind": "sprite", "name": name, "picture": F + pic, "position": list(pos)}; d.update(kw); return d
def button(name, pic, pos, pressed=True):
    d = {"kind": "button", "name": name, "normal": F + pic + "-00.png", "position": list(pos)}
    if pressed: d["pressed"] = F + pic + "-01.png"
    return d


def game_info():
    def side(prefix, cx, title, icon):
        rows = [("Name", None, 700), ("RoleNB", "icon-role.png", 640), ("GNB", "icon-coin.png", 580),
                ("MNB", "icon-diamond.png", 520), ("Best", "icon-floor.png", 460)]
        out = [sprite(f"GameInfo_{prefix}Icon", icon, (cx - 80, 770)),
               text(f"GameInfo_{prefix}Title", title, (cx + 15, 770), 28, (243, 210, 122, 255))]
        for key, pic, y in rows:
            if pic is None:
                out.append(text(f"GameInfo_{prefix}{key}", "", (cx, y), 28))
            else:
                out.append(sprite(f"GameInfo_{prefix}{key}Icon", pic, (cx - 70, y)))
                out.append(text(f"GameInfo_{prefix}{key}", "0", (cx - 35, y), 30, anchor=(0, 0.5)))
        return out

    def confirm(name, message):
        return {"kind": "panel", "name": name, "anchor": [0, 0], "position": [0, 0], "size": [640, 1136],
                "backgroundColor": [10, 6, 18, 150], "touchEnabled": True, "visible": False,
                "children": [
                    sprite(name + "_Board", "message.png", (320, 568)),
                    text(name + "_Text", message, (320, 640), 26),
                    button(name + "_Y", "yes", (215, 470)),
                    button(name + "_N", "no", (425, 470)),
                ]}

    layout = {
      "format": "cryptrail-layout 1",
      "comment": "The local-or-cloud choice: both copies of the progress side by side; the chosen side glows, OK asks to confirm.",
      "sheets": [["UI_Friends.plist", "UI_Friends.png"]],
      "root": {"name": "GameInfo", "children": [
        {"kind": "panel", "name": "UI_GameInfo", "anchor": [0, 1], "position": [0, 0], "size": [640, 1136],
         "backgroundColor": [10, 6, 18, 170], "touchEnabled": True,
         "children": [
            sprite("GameInfo_Board", "board.png", (320, 568)),
            text("GameInfo_Title", "Which crypt do you keep?", (320, 885), 34, (243, 210, 122, 255)),
            text("GameInfo_Note", "This account already has progress in the cloud.", (320, 840), 20),
            {"kind": "image", "name": "GameInfo_BoxL", "picture": F + "box-selected.png", "position": [175, 615],
             "touchEnabled": True},
            {"kind": "image", "name": "GameInfo_BoxR", "picture": F + "box-selected.png", "position": [465, 615],
             "touchEnabled": True},
            *side("Local", 175, "This phone", "icon-phone.png"),
            *side("Cloud", 465, "Cloud", "icon-cloud.png"),
            button("GameInfo_OK", "ok", (320, 300)),
            {"kind": "button", "name": "GameInfo_Close", "normal": F + "close-00.png", "position": [588, 915]},
            confirm("GameInfo_LocalMS", "Keep the progress on this phone?\nThe cloud copy is replaced by it."),
            confirm("GameInfo_CloudMS", "Take the progress from the cloud?\nThis phone's progress is replaced."),
         ]}
      ]}
    }
    open("Resources/UI/GameInfo.csb", "w").write(json.dumps(layout, indent=1) + "\n")


def friends():
    GOLD = (243, 210, 122, 255)
    row = {"kind": "panel", "name": "FBFriends_F2", "size": [540, 140], "backgroundImage": F + "row.png",
           "children": [
               sprite("FBFriends_F2_Head", "head-default.png", (70, 70)),
               {"kind": "node", "name": "FBFriends_F2_Icon", "position": [15, 14], "size": [110, 112]},
               text("FBFriends_F2_FBName", "", (148, 106), 28, anchor=(0, 0.5)),
               text("FBFriends_F2_Data1", "Nickname", (148, 66), 22, anchor=(0, 0.5)),
               text("FBFriends_F2_Name", "", (290, 66), 24, anchor=(0, 0.5)),
               text("FBFriends_F2_Data2", "Best floor", (148, 30), 22, anchor=(0, 0.5)),
               sprite("FBFriends_F2_FloorIcon", "icon-floor.png", (308, 30), scale=0.7),
               text("FBFriends_F2_BestFloor", "0", (330, 30), 24, anchor=(0, 0.5)),
           ]}
    message = {"kind": "panel", "name": "FBFriends_GetDMS", "anchor": [0, 0], "position": [0, 0], "size": [640, 1136],
               "backgroundColor": [10, 6, 18, 150], "touchEnabled": True, "visible": False,
               "children": [
                   sprite("FBFriends_GetDMS_Board", "message.png", (320, 568)),
                   sprite("FBFriends_GetDMS_Icon", "icon-diamond.png", (320, 690), scale=1.6),
                   text("FBFriends_GetDMS_MS1", "", (320, 585), 24),
                   button("FBFriends_GetDMS_OK", "ok", (320, 455)),
                   {"kind": "button", "name": "FBFriends_GetDMS_Close", "normal": F + "close-00.png",
                    "position": [548, 726]},
               ]}
    layout = {
      "format": "cryptrail-layout 1",
      "comment": "The friends who play: a row per friend (picture, Facebook name, nickname, best floor), a link button, an invite button and the diamond message for new friends.",
      "sheets": [["UI_Friends.plist", "UI_Friends.png"]],
      "root": {"name": "FBFriends_TW", "children": [
        {"kind": "panel", "name": "UI_FBFriends_TW", "anchor": [0, 1], "position": [0, 0], "size": [640, 1136],
         "backgroundColor": [10, 6, 18, 170], "touchEnabled": True,
         "children": [
            sprite("FBFriends_Board", "board-tall.png", (320, 568)),
            text("FBFriends_Title", "Friends down the shaft", (320, 1010), 34, GOLD),
            {"kind": "button", "name": "FBFriends_Close", "normal": F + "close-00.png", "position": [588, 1035]},
            text("FBFriends_FNB_Label", "Friends", (80, 955), 24, anchor=(0, 0.5)),
            text("FBFriends_FNB", "0", (190, 955), 28, GOLD, anchor=(0, 0.5)),
            text("Text_15_Label", "Rewarded", (300, 955), 24, anchor=(0, 0.5)),
            sprite("Text_15_Icon", "icon-diamond.png", (470, 955), scale=0.8),
            text("Text_15", "0", (495, 955), 28, GOLD, anchor=(0, 0.5)),
            text("FBFriends_Hint", "Connect with Facebook to meet\nyour friends down the shaft\nand get a diamond for each of them!",
                 (320, 600), 26),
            {"kind": "listView", "name": "FBFriends_F", "position": [50, 200], "size": [540, 720],
             "direction": "vertical", "itemsMargin": 10, "bounce": True, "children": [row]},
            button("FBFriends_Connect", "connect", (180, 125)),
            button("FBFriends_FMore", "invite", (460, 125)),
            message,
         ]}
      ]}
    }
    open("Resources/UI/FBFriends_TW.csb", "w").write(json.dumps(layout, indent=1) + "\n")


def login_get():
    GOLD = (243, 210, 122, 255)
    rows = []
    for i in range(10):
        col, r = divmod(i, 5)
        x = 70 + col * 265
        y = 575 - r * 52
        rows.append({"kind": "checkBox", "name": f"FriendsCheck_{i+1}", "background": F + "check-box.png",
                     "cross": F + "check-tick.png", "position": [x, y], "selected": True})
        rows.append(text(f"FriendsName_{i+1}", "", (x + 32, y), 22, anchor=(0, 0.5)))
    layout = {
      "format": "cryptrail-layout 1",
      "comment": "The daily reward: one diamond for a Facebook share or for inviting up to ten friends picked at random.",
      "sheets": [["UI_Friends.plist", "UI_Friends.png"], ["UI_Game.plist", "UI_Game.png"]],
      "root": {"name": "UI_LogInGet", "visible": False, "children": [
        {"kind": "panel", "name": "LogInGet_Panel", "anchor": [0, 1], "position": [0, 0], "size": [640, 1136],
         "backgroundColor": [10, 6, 18, 170], "touchEnabled": True,
         "children": [
            sprite("LogInGet_Board", "board.png", (320, 568)),
            sprite("LogInGet_Icon", "icon-diamond.png", (320, 880), scale=1.8),
            text("LogInGet_Title", "Daily gift", (320, 820), 36, GOLD),
            text("LogInGet_MS", "", (320, 750), 24),
            {"kind": "checkBox", "name": "LogInGet_Check", "background": F + "check-box.png",
             "cross": F + "check-tick.png", "position": [120, 670], "selected": True},
            text("LogInGet_Share", "", (155, 670), 26, GOLD, anchor=(0, 0.5)),
            button("InvitingFriendsButton", "friends", (320, 610)),
            {"kind": "panel", "name": "InvitingFriends", "anchor": [0, 0], "position": [0, 0], "size": [640, 1136],
             "visible": False, "children": rows},
            {"kind": "button", "name": "LogInGet_Y", "normal": "Resource/UI/Yes-00.png",
             "pressed": "Resource/UI/Yes-01.png", "disabled": "Resource/UI/Yes-02.png", "position": [215, 270]},
            button("LogInGet_N", "no", (425, 270)),
            {"kind": "button", "name": "LogInGet_Close", "normal": F + "close-00.png", "position": [588, 915]},
         ]}
      ]}
    }
    open("Resources/UI/LogInGet.csb", "w").write(json.dumps(layout, indent=1) + "\n")


if __name__ == "__main__":
    game_info()
    friends()
    login_get()
