#!/usr/bin/env python3
"""Writes the layouts of the main scene's panels into Resources/UI/.

The menu and run faces, the pause panel, the summon and reveal screens, the results and the
two video offers. Every layout's root is placed by the code at the top-left corner of the
screen; the first child, "frame", moves the origin to the bottom-left corner, so the rest is
written in screen points (640 x 1136, y up). Run it after changing this file and commit the
layouts with it:

    python3 tools/content/make_ui_layouts.py
"""
import json
import os

OUT_DIR = os.path.join(os.path.dirname(__file__), '..', '..', 'Resources', 'UI')
INK = [24, 18, 38, 255]
BONE = [236, 228, 205, 255]
AMBER = [240, 192, 96, 255]


def node(name, pos=(0, 0), children=(), **extra):
    d = {'name': name, 'position': list(pos)}
    d.update(extra)
    if children:
        d['children'] = list(children)
    return d


def sprite(name, picture, pos, **extra):
    return node(name, pos, kind='sprite', picture=picture, **extra)


def image(name, picture, pos, **extra):
    return node(name, pos, kind='image', picture=picture, **extra)


def button(name, base, pos, **extra):
    return node(name, pos, kind='button', normal=base + '-00.png', pressed=base + '-01.png', **extra)


def text(name, value, pos, size=24, color=BONE, outline=3, **extra):
    d = node(name, pos, kind='text', text=value, fontSize=size, textColor=color, **extra)
    if outline:
        d['outline'] = {'size': outline, 'color': INK}
    return d


def dim(name, alpha=170, touch=True, **extra):
    return node(name, (0, 0), kind='panel', anchor=[0, 0], size=[640, 1136],
                backgroundColor=[24, 18, 38, alpha], touchEnabled=touch, **extra)


def frame(children):
    return node('frame', (0, -1136), children)


def keys(*pairs, tween=True):
    out = []
    for f, v in pairs:
        k = {'frame': f, 'value': v}
        if not tween:
            k['tween'] = False
        out.append(k)
    return out


def track(path, prop, *pairs, tween=True):
    return {'node': path, 'property': prop, 'keys': keys(*pairs, tween=tween)}


def layout(file, comment, root, sheets, timeline=None):
    d = {'format': 'cryptrail-layout 1', 'comment': comment, 'sheets': sheets, 'root': root}
    if timeline:
        d['timeline'] = timeline
    with open(os.path.join(OUT_DIR, file), 'w') as f:
        json.dump(d, f, indent=1)
        f.write('\n')


WAIT = [['UI_Wait.plist', 'UI_Wait.png']]
GAME = [['UI_Game.plist', 'UI_Game.png']]
SUMMON = [['UI_Summon_3.plist', 'UI_Summon_3.png']]
GETROLE = [['UI_GetRole.plist', 'UI_GetRole.png']]
OVER = [['UI_GameOver_1.plist', 'UI_GameOver_1.png'], ['UI_GameOver_2.plist', 'UI_GameOver_2.png']]
W = 'Resource/UI/Wait/'
G = 'Resource/UI/Game/'
S = 'Resource/UI/Summon/'
R = 'Resource/UI/Result/'


def pulse(path, start, end, low=1.0, high=1.08):
    mid = (start + end) // 2
    return track(path, 'scale', (start, [low, low]), (mid, [high, high]), (end, [low, low]))


# --- the coin and diamond bar -------------------------------------------------------------
layout('Money_TW.csb', 'Coins and diamonds at the top of the screen, in every face.',
       node('UI_Money_TW', children=[frame([
           sprite('Money_Bar_G', W + 'bar.png', (150, 1086)),
           sprite('Money_Icon_G', W + 'coin.png', (66, 1088)),
           text('Money_GNB', '0', (166, 1085), 30),
           sprite('Money_Bar_M', W + 'bar.png', (490, 1086)),
           sprite('Money_Icon_M', W + 'diamond.png', (406, 1088)),
           text('Money_MNB', '0', (506, 1085), 30),
       ])]), WAIT)

# --- the steering pictures ----------------------------------------------------------------
layout('Operating.csb', 'The two steering pictures; the code swaps their pictures while a side is held.',
       node('UI_Operating', children=[frame([
           node('Operating_Left', (86, 92), kind='button', normal=G + 'control-L00.png',
                opacity=190, touchEnabled=False),
           node('Operating_Right', (554, 92), kind='button', normal=G + 'control-R00.png',
                opacity=190, touchEnabled=False),
       ])]), GAME)

# --- the menu face ------------------------------------------------------------------------
TOOLS_CLOSED = [60, 1750]
TOOLS_OPEN = [60, 962]
tools_buttons = []
for i, (name, base) in enumerate([
        ('Tools_Achieve', 'achieve'), ('Tools_Ranking', 'ranking'), ('Tools_Music', 'musicc'),
        ('Tools_Sound', 'soundc'), ('Tools_FBFriends', 'friends')]):
    y = -52 - i * 80
    tools_buttons.append(button(name, W + base, (0, y)))
layout('Wait_tw.csb',
       'The menu face: title, roles, summon, the tools menu that drops from the gear (frame 0 '
       'closed, frame 65 open) and the fan-page button.',
       node('UI_Wait_Tw', children=[frame([
           dim('Wait_Shade', 80, touch=False),
           sprite('Wait_Title', 'Resource/UI/HeadPage/title.png', (320, 850), scale=0.8),
           text('Wait_Subtitle', 'how deep can your crew go?', (320, 752), 28, AMBER),
           button('Wait_RL', W + 'role', (110, 262), children=[
               sprite('Wait_RL_NEW', W + 'new.png', (96, 100), rotation=12)]),
           text('Wait_RL_Label', 'ROLES', (110, 192), 26),
           button('Wait_Lottery', W + 'lottery', (530, 262)),
           text('Wait_Lottery_Label', 'SUMMON', (530, 192), 26),
           sprite('Wait_Lottery_Coin', W + 'coin.png', (500, 156), scale=0.6),
           text('Wait_Lottery_Price', '1000', (546, 156), 22, AMBER),
           node('Wait_ToolsOpen', TOOLS_CLOSED, [
               sprite('Wait_ToolsBar', W + 'toolsbar.png', (0, -210)),
           ] + tools_buttons),
           button('Wait_Tools', W + 'tools', (60, 1010)),
           button('Wait_Gamer', W + 'gamer', (580, 1010)),
       ])]), WAIT,
       {'fps': 60, 'duration': 100,
        'animations': [{'name': 'Open', 'start': 0, 'end': 65},
                       {'name': 'Close', 'start': 65, 'end': 100}],
        'tracks': [
            track('Wait_ToolsOpen', 'position', (0, TOOLS_CLOSED), (1, [60, 1150]), (65, TOOLS_OPEN),
                  (66, TOOLS_OPEN), (100, TOOLS_CLOSED)),
            track('Wait_ToolsOpen', 'opacity', (0, 0), (20, 255), (65, 255), (90, 255), (100, 0)),
        ]})

layout('Play.csb', 'The big play button of the menu, breathing.',
       node('UI_Play', children=[frame([button('Play_B', W + 'play', (320, 470))])]), WAIT,
       {'fps': 60, 'duration': 60, 'animations': [{'name': 'Play', 'start': 0, 'end': 60}],
        'tracks': [pulse('Play_B', 0, 60)]})

layout('Wait_Tools_NEW.csb', 'The new-achievement mark on the gear.',
       node('UI_Wait_Tools_NEW', children=[frame([sprite('Wait_Tools_Alert', W + 'alert.png', (96, 1046))])]),
       WAIT,
       {'fps': 60, 'duration': 40, 'animations': [{'name': 'ToolNEW', 'start': 0, 'end': 40}],
        'tracks': [pulse('Wait_Tools_Alert', 0, 40, 1.0, 1.25)]})

# Placed by the code at (-380, 190) in the achievements button's space: the mark sits on the
# button's top-right edge.
layout('Tools_Achieve_NEW_TW.csb', 'The new-achievement mark on the achievements button.',
       node('UI_Tools_Achieve_NEW_TW', children=[sprite('Tools_Achieve_Alert', W + 'alert.png', (444, -128))]),
       WAIT,
       {'fps': 60, 'duration': 40, 'animations': [{'name': 'AchieveNEW', 'start': 0, 'end': 40}],
        'tracks': [pulse('Tools_Achieve_Alert', 0, 40, 1.0, 1.25)]})

# --- the run face and the pause panel ------------------------------------------------------
layout('GameScene.csb', 'The run face: pause button, floor counter and team counter.',
       node('UI_GameScene', children=[frame([
           button('GameScene_Wait', G + 'pause', (58, 1006)),
           sprite('GameScene_Floor_Plate', G + 'hud.png', (320, 1006)),
           sprite('GameScene_Floor_Icon', G + 'floor.png', (250, 1008)),
           text('GameScene_FN_Label', 'FLOOR', (312, 1024), 16, AMBER, 2),
           text('GameScene_FN', '0', (340, 996), 34),
           sprite('GameScene_Team_Plate', G + 'hud.png', (548, 1006), scale=[0.7, 1.0]),
           sprite('GameScene_Team_Icon', G + 'team.png', (504, 1008)),
           text('GameScene_PN', '1', (566, 1004), 34),
       ])]), GAME)

PAUSE_BOARD = 'Pause_Board'
layout('Pause.csb', 'The pause panel; its Close animation carries the ChangeState event.',
       node('UI_Pause', children=[frame([
           dim('Pause_Dim'),
           node('Panel_1', (0, 0), kind='panel', anchor=[0, 0], size=[640, 1136],
                backgroundColor=[0, 0, 0, 120]),
           node(PAUSE_BOARD, (320, 600), [
               sprite('Pause_Board_BG', G + 'pauseboard.png', (0, 0)),
               button('Pause_Resume', G + 'resume', (0, 120)),
               button('Pause_Replay', G + 'replay', (0, 0)),
               button('Pause_Home', G + 'home', (0, -120)),
           ]),
       ])]), GAME,
       {'fps': 60, 'duration': 70,
        'animations': [{'name': 'Open', 'start': 0, 'end': 18},
                       {'name': 'Resume', 'start': 30, 'end': 44},
                       {'name': 'Close', 'start': 50, 'end': 70}],
        'events': [{'frame': 64, 'name': 'ChangeState'}],
        'tracks': [
            track(PAUSE_BOARD, 'scale', (0, [0.4, 0.4]), (12, [1.06, 1.06]), (18, [1, 1]),
                  (30, [1, 1]), (44, [0.3, 0.3]), (50, [1, 1]), (70, [0.3, 0.3])),
            track(PAUSE_BOARD, 'opacity', (0, 0), (10, 255), (30, 255), (44, 0), (50, 255), (70, 0)),
            track('Pause_Dim', 'opacity', (0, 0), (12, 255), (30, 255), (44, 0), (50, 255), (70, 0)),
        ]})

# --- the summon dialogs and the reveal -----------------------------------------------------
def dialog(name, board, msg_name, yes, no, extra=()):
    return node(name, (0, 0), [
        dim(name + '_Dim'),
        sprite(name + '_Board', board, (320, 600)),
        text(msg_name, '', (320, 612), 24, BONE, 2),
        yes, no] + list(extra))


layout('SummonMS.csb', 'The summon confirmation and the not-enough-coins dialog.',
       node('UI_SummonMS', children=[frame([
           dialog('EnoughMoney', S + 'dialog.png', 'SummonMS_MS',
                  button('SummonMS_Y', S + 'yes', (200, 478)),
                  button('SummonMS_N', S + 'no', (440, 478)),
                  [sprite('EnoughMoney_Coin', S + 'coin.png', (320, 700))]),
           dialog('NotEnoughMoney', S + 'dialog_short.png', 'NotEnoughMoney_MS',
                  button('NotEnoughMoney_Y', S + 'okay', (320, 478)),
                  button('NotEnoughMoney_N', S + 'close', (584, 776)),
                  [sprite('NotEnoughMoney_Coin', S + 'coin.png', (320, 700), color=[120, 120, 120])]),
       ])]), SUMMON)

layout('Summon_TW.csb',
       'The summon reveal: the silhouette grows on its pedestal and turns white at RoleLightStart.',
       node('UI_Summon_TW', children=[frame([
           dim('Summon_Dim', 235),
           sprite('Summon_Rays', S + 'rays.png', (320, 600)),
           text('Summon_Title', 'A NEW CREW MEMBER!', (320, 940), 40, AMBER, 4),
           sprite('Summon_Pedestal', S + 'pedestal.png', (320, 486)),
           node('Summon_Array_Lead_2', (224, 560), scale=2.0),
           sprite('Summon_Flash', S + 'rays.png', (320, 600), opacity=0, scale=0.4),
           button('Summon_OK', S + 'ok', (320, 250)),
       ])]), SUMMON,
       {'fps': 60, 'duration': 100,
        'animations': [{'name': 'animation0', 'start': 0, 'end': 100}],
        'events': [{'frame': 55, 'name': 'RoleLightStart'}],
        'tracks': [
            track('Summon_Rays', 'scale', (0, [0.2, 0.2]), (40, [1.1, 1.1]), (100, [1.0, 1.0])),
            track('Summon_Rays', 'rotation', (0, 0), (100, 90)),
            track('Summon_Array_Lead_2', 'scale', (0, [0.6, 0.6]), (40, [2.0, 2.0])),
            track('Summon_Flash', 'opacity', (0, 0), (50, 0), (56, 255), (80, 0)),
            track('Summon_Flash', 'scale', (50, [0.4, 0.4]), (80, [1.6, 1.6])),
            track('Summon_OK', 'opacity', (0, 0), (60, 0), (80, 255)),
            track('Summon_Title', 'opacity', (0, 0), (55, 0), (70, 255)),
        ]})

GR = 'Resource/UI/GetRole/'
layout('GetRole_TW.csb', 'The new-role reveal: the figure on its board under turning rays.',
       node('UI_GetRole_TW', children=[frame([
           image('GetRole_Dim', GR + 'dim.png', (0, 0), anchor=[0, 0], size=[640, 1136],
                 stretch=True, opacity=180, touchEnabled=True),
           sprite('GetRole_Rays', GR + 'rays.png', (320, 660)),
           sprite('GetRole_Board', GR + 'board.png', (320, 600)),
           node('GetRole_Role', (136, 470), scale=2.0),
           image('GetRole_MS', 'Resource/UI/newrolec-06.png', (320, 420)),
           button('GetRole_OK', GR + 'ok', (320, 338)),
       ])]), GETROLE,
       {'fps': 60, 'duration': 120, 'animations': [{'name': 'Open', 'start': 0, 'end': 120}],
        'tracks': [track('GetRole_Rays', 'rotation', (0, 0), (120, 22.5))]})

# --- the results ---------------------------------------------------------------------------
CARD = 'GameOver_Card'
BUTTONS = 'GameOver_Buttons'
IN, OUT_TOP, OUT_BOTTOM = [320, 640], [320, 1900], [320, -700]
B_IN, B_OUT = [0, 0], [0, -320]


def score_row(y, icon, label, name):
    return [sprite(name + '_Icon', R + icon, (-160, y)),
            text(name + '_Label', label, (-126, y), 26, AMBER, 3, anchor=[0, 0.5]),
            text(name, '0', (176, y), 40, BONE, 4, anchor=[1, 0.5])]


def slide(a, b, c, d, close_a, close_b):
    return track(CARD, 'position', (a, OUT_TOP), (b - 6, [320, 620]), (b, IN), (c, IN), (d, OUT_BOTTOM),
                 (close_a, IN), (close_b, OUT_BOTTOM))


layout('GameOver_TW.csb',
       'The results over the theme card: floors, keys, rescued, new record, again, home, '
       'ranking, shares and the rating star. Open/StarOpen, Close/StarClose (ChangeState), StarWait.',
       node('UI_GameOver_TW', children=[frame([
           dim('GameOver_Dim', 190),
           node(CARD, OUT_TOP, [
               image('GameOver_Result_BM', R + 'Result-09.png', (0, 0)),
               sprite('GameOver_Title', R + 'title.png', (0, 330)),
               sprite('GameOver_Score', R + 'score.png', (0, 90)),
           ] + score_row(170, 'stairs.png', 'FLOORS', 'GameOver_Floors')
             + score_row(90, 'key.png', 'KEYS', 'GameOver_KeyNB')
             + score_row(10, 'heart.png', 'RESCUED', 'GameOver_Rescued') + [
               sprite('GameOver_New', R + 'new.png', (130, 232), rotation=8),
               button('GameOver_FB', R + 'fb', (-120, -230)),
               button('GameOver_Titter', R + 'twitter', (0, -230)),
               button('FiveStar', R + 'star', (120, -230)),
               text('GameOver_Share_Label', 'share your floors', (-60, -290), 20, BONE, 2),
           ]),
           node(BUTTONS, B_OUT, [
               button('GameOver_Home', R + 'home', (110, 168)),
               button('GameOver_Again', R + 'again', (320, 168)),
               button('GameOver_Ranking', R + 'ranking', (530, 168)),
           ]),
       ])]), OVER,
       {'fps': 60, 'duration': 230,
        'animations': [{'name': 'Open', 'start': 0, 'end': 36},
                       {'name': 'StarOpen', 'start': 40, 'end': 76},
                       {'name': 'StarWait', 'start': 80, 'end': 140},
                       {'name': 'Close', 'start': 150, 'end': 180},
                       {'name': 'StarClose', 'start': 190, 'end': 220}],
        'events': [{'frame': 176, 'name': 'ChangeState'}, {'frame': 216, 'name': 'ChangeState'}],
        'tracks': [
            track(CARD, 'position', (0, OUT_TOP), (28, [320, 624]), (36, IN),
                  (39, IN), (40, OUT_TOP), (68, [320, 624]), (76, IN),
                  (150, IN), (180, OUT_BOTTOM), (189, OUT_BOTTOM), (190, IN), (220, OUT_BOTTOM)),
            track(BUTTONS, 'position', (0, B_OUT), (20, B_OUT), (36, B_IN), (39, B_IN), (40, B_OUT),
                  (60, B_OUT), (76, B_IN), (150, B_IN), (164, B_OUT), (189, B_OUT), (190, B_IN),
                  (204, B_OUT)),
            track('GameOver_Dim', 'opacity', (0, 0), (20, 255), (39, 255), (40, 0), (60, 255),
                  (150, 255), (180, 0), (189, 0), (190, 255), (220, 0)),
            track('FiveStar', 'scale', (76, [1, 1]), (80, [1, 1]), (95, [1.15, 1.15]), (110, [1, 1]),
                  (140, [1, 1])),
            track('FiveStar', 'rotation', (80, 0), (115, 0), (122, -12), (129, 12), (136, 0), (140, 0)),
        ]})


def offer(file, root, msg, yes, no, icon):
    layout(file, 'A rewarded video offer after the results.',
           node(root, children=[frame([
               dim(root + '_Dim'),
               sprite(root + '_Board', R + 'offer.png', (320, 600)),
               sprite(root + '_Icon', R + icon, (320, 704)),
               text(msg, '', (320, 604), 24, BONE, 2),
               button(yes, R + 'yes', (200, 478)),
               button(no, R + 'no', (440, 478)),
           ])]), OVER)


offer('AdvertisingMS.csb', 'UI_AdvertisingMS', 'AdvertisingMS_MS', 'AdvertisingMS_Y',
      'AdvertisingMS_N', 'coin.png')
offer('AdvertisingMS2.csb', 'UI_AdvertisingMS2', 'AdvertisingMS2_MS', 'AdvertisingMS2_Y',
      'AdvertisingMS2_N', 'diamond.png')
print('layouts written to', os.path.normpath(OUT_DIR))
