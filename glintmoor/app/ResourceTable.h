// The game's resource ids: every image, sound and font of "properties/resources.xml".
//
// The numbers are stored in board states, replays and tuning files, so they never change: new
// resources go at the end of the list. Dependency-free, so the content builder writes the manifest
// from the same list that the game reads it with.
#pragma once

#include <cstddef>

namespace Tovi {

// A kind word in the list is used twice: as the enumerator in each table row, and pasted into
// ZUBO_RESOURCE_VAR_##kind in ResourceIds.h, where it picks the variable's type. A new kind
// therefore needs an enumerator here and a macro of the matching name there. A misspelt kind in
// the list does not compile.
enum class ResourceKind : unsigned char { Image, Sound, Font };

// The groups in id order.
enum class ResourceGroup : unsigned char {
    // Value 0, ids 0 to 14: twelve images, then three fonts. The four screen-frame images that
    // DrawScreenFrame passes on are among them, so this group has to be extracted before the frame
    // is first drawn.
    Init,
    // Value 1, ids 15 to 21. Ranges follow from the position in the list alone: fifteen Init
    // entries take 0 to 14, so IMAGE_LOAD_BACK is 15 and the seventh entry, IMAGE_LOAD_PLAYNOW, is
    // 21.
    Load,
    // Value 2, ids 22 to 83, the one group without images: twenty fonts from 22 to 41, then
    // forty-two sounds from 42 to 83. No other group holds sounds, so no sound variable is filled
    // by extracting any other group.
    LoadingThread,
    // Value 3, ids 84 to 114: thirty-one images, each with the prefix IMAGE_INT_. The prefix is
    // only a naming habit; the group comes from the third argument of the list entry, not from the
    // name.
    Interface,
    // Value 4, ids 115 to 137: twenty-three images. IMAGE_IP_FEVERMETER (132) and
    // IMAGE_INT_FEVERMETER (91) are separate resources with separate variables, so extracting one
    // group leaves the other's variable as it was.
    IP,
    // Value 5, ids 138 to 154: seventeen images. IMAGE_MM_SPEECHBUBBLE (146) and FONT_SPEECHBUBBLE
    // (41) can coexist because the kind is part of the name; two entries with the same full name
    // would define one enumerator twice and not compile.
    MainMenu,
    // Value 6, ids 155 to 166: twelve images. IMAGE_LS_TINYBLUERIBBON (166) is not the Game
    // group's IMAGE_TINYBLUERIBBON (226), so code has to use the one whose group has been
    // extracted.
    LevelSelect,
    // Value 7, ids 167 to 170: four images. Inserting a fifth here would move IMAGE_HAT from 171
    // to 172 and shift every id after it, which is why even a new Help image belongs at the end of
    // the list.
    Help,
    // Value 8, ids 171 to 253: with eighty-three images the largest group. Its names carry no
    // group prefix. IMAGE_HAT is 171 and IMAGE_BALL stands twenty-one places after it, which gives
    // the 192 quoted in ResourceIds.h.
    Game,
    // Value 9, ids 254 to 295: forty-two images. The ids pass the range of a byte inside this
    // group: IMAGE_DLG_TOPBAR is 255 and IMAGE_DLG_RANDOM is 256, so an id kept in eight bits
    // would be cut to 0 and name IMAGE_SCREENFRAMELEFT.
    Dialog,
    // Value 10, ids 296 to 309: fourteen images. The numbered ones stand in a row, so
    // IMAGE_CHR_CHARACTERn has the id 297 + n: 298 for 1 and 308 for 11. The numbering starts at
    // 1; 297 itself is IMAGE_CHR_CHARACTERSHADOWS.
    Character,
    // Value 11, ids 310 to 319: ten images. IMAGE_SPIN_RANDOMON (315), IMAGE_SPIN_RANDOMTEXT (316)
    // and IMAGE_SPIN_RANDOMTEXTON (317) differ only in their endings, so a slip between them still
    // compiles and shows up only as the wrong picture.
    LuckySpin,
    // Value 12, with the single id 320, the last of the list. The next resource gets 321 whatever
    // its group, so a later Game image would stand after this one. Take a resource's group from
    // its table row, never from a range of ids.
    Story,
};

// Has to equal the number of ResourceGroup enumerators, Init = 0 to Story = 12. Nothing ties the
// two together at compile time, so a new group means changing the enum, this count and the names
// below in one step.
inline constexpr int kResourceGroupCount = 13;

// Indexed by the enumerator's value: Character is 10, and element 10 is "Character". The order
// must therefore follow the enum exactly. A name too many does not compile, but one too few leaves
// a null pointer in the last element, and two swapped names go unnoticed. The spelling matters
// too, since ExtractResourcesByName in ResourceIds.h tells case apart.
inline constexpr const char* kResourceGroupNames[kResourceGroupCount] = {
    "Init", "Load", "LoadingThread", "Interface", "IP",        "MainMenu", "LevelSelect",
    "Help", "Game", "Dialog",        "Character", "LuckySpin", "Story"};

// X(name, kind, group) for every resource, in id order.
#define ZUBO_RESOURCE_LIST(X)                          \
    /* Init */                                         \
    X(IMAGE_SCREENFRAMELEFT, Image, Init)              \
    X(IMAGE_SCREENFRAMERIGHT, Image, Init)             \
    X(IMAGE_SCREENFRAMETOP, Image, Init)               \
    X(IMAGE_SCREENFRAMEBOTTOM, Image, Init)            \
    X(IMAGE_SUNGLOW, Image, Init)                      \
    X(IMAGE_CURSOR_POINTER, Image, Init)               \
    X(IMAGE_CURSOR_HAND, Image, Init)                  \
    X(IMAGE_CURSOR_DRAGGING, Image, Init)              \
    X(IMAGE_CURSOR_TEXT, Image, Init)                  \
    X(IMAGE_WIN_MINIMIZE, Image, Init)                 \
    X(IMAGE_WIN_UNMAX, Image, Init)                    \
    X(IMAGE_WIN_CLOSE, Image, Init)                    \
    X(FONT_OVERLOAD16, Font, Init)                     \
    X(FONT_OVERLOAD16OUTLINE, Font, Init)              \
    X(FONT_OVERLOAD16OUTLINE2, Font, Init)             \
    /* Load */                                         \
    X(IMAGE_LOAD_BACK, Image, Load)                    \
    X(IMAGE_LOAD_HILL, Image, Load)                    \
    X(IMAGE_LOAD_LIGHTS, Image, Load)                  \
    X(IMAGE_LOAD_LOGO, Image, Load)                    \
    X(IMAGE_LOAD_SHADOW, Image, Load)                  \
    X(IMAGE_LOAD_SUNHEAD, Image, Load)                 \
    X(IMAGE_LOAD_PLAYNOW, Image, Load)                 \
    /* LoadingThread */                                \
    X(FONT_PLAIN, Font, LoadingThread)                 \
    X(FONT_HUGE, Font, LoadingThread)                  \
    X(FONT_SMALL, Font, LoadingThread)                 \
    X(FONT_SMALLMONO, Font, LoadingThread)             \
    X(FONT_SCORE_DISP, Font, LoadingThread)            \
    X(FONT_SMALL_DISP, Font, LoadingThread)            \
    X(FONT_BALLSLEFT, Font, LoadingThread)             \
    X(FONT_BUTTON, Font, LoadingThread)                \
    X(FONT_OVERLOAD10, Font, LoadingThread)            \
    X(FONT_OVERLOAD12, Font, LoadingThread)            \
    X(FONT_OVERLOAD24, Font, LoadingThread)            \
    X(FONT_OVERLOADMONO10, Font, LoadingThread)        \
    X(FONT_OVERLOADMONO12, Font, LoadingThread)        \
    X(FONT_OVERLOAD10OUTLINE, Font, LoadingThread)     \
    X(FONT_OVERLOAD12OUTLINE, Font, LoadingThread)     \
    X(FONT_OVERLOAD24OUTLINE, Font, LoadingThread)     \
    X(FONT_OVERLOAD24GRAD1, Font, LoadingThread)       \
    X(FONT_OVERLOAD24GRAD2, Font, LoadingThread)       \
    X(FONT_PLAINOUTLINE, Font, LoadingThread)          \
    X(FONT_SPEECHBUBBLE, Font, LoadingThread)          \
    X(SOUND_PEGHIT, Sound, LoadingThread)              \
    X(SOUND_EXTRABALL, Sound, LoadingThread)           \
    X(SOUND_MISS, Sound, LoadingThread)                \
    X(SOUND_FREEBALL, Sound, LoadingThread)            \
    X(SOUND_PENALTY, Sound, LoadingThread)             \
    X(SOUND_LEVELDONE, Sound, LoadingThread)           \
    X(SOUND_POWERUP, Sound, LoadingThread)             \
    X(SOUND_AAH, Sound, LoadingThread)                 \
    X(SOUND_MULTIBALL, Sound, LoadingThread)           \
    X(SOUND_PEGPOP, Sound, LoadingThread)              \
    X(SOUND_EXPLODE, Sound, LoadingThread)             \
    X(SOUND_BUTTON1, Sound, LoadingThread)             \
    X(SOUND_BUTTON2, Sound, LoadingThread)             \
    X(SOUND_DING, Sound, LoadingThread)                \
    X(SOUND_POINTBOOST, Sound, LoadingThread)          \
    X(SOUND_TING, Sound, LoadingThread)                \
    X(SOUND_SKILLSHOT, Sound, LoadingThread)           \
    X(SOUND_SPOOKY, Sound, LoadingThread)              \
    X(SOUND_BUBBLES, Sound, LoadingThread)             \
    X(SOUND_FLIP, Sound, LoadingThread)                \
    X(SOUND_NOTALLOWED, Sound, LoadingThread)          \
    X(SOUND_BUCKETHIT, Sound, LoadingThread)           \
    X(SOUND_CANNONSHOT, Sound, LoadingThread)          \
    X(SOUND_SCORECOUNTER, Sound, LoadingThread)        \
    X(SOUND_FLIPPERUP, Sound, LoadingThread)           \
    X(SOUND_FLIPPERDOWN, Sound, LoadingThread)         \
    X(SOUND_FLIPPERBOUNCE, Sound, LoadingThread)       \
    X(SOUND_RAINBOW, Sound, LoadingThread)             \
    X(SOUND_FIREWORKS1, Sound, LoadingThread)          \
    X(SOUND_FIREWORKS2, Sound, LoadingThread)          \
    X(SOUND_RICHOCHET, Sound, LoadingThread)           \
    X(SOUND_POWERUP_GUIDE, Sound, LoadingThread)       \
    X(SOUND_POWERUP_MULTIBALL, Sound, LoadingThread)   \
    X(SOUND_POWERUP_PYRAMID, Sound, LoadingThread)     \
    X(SOUND_POWERUP_SPACEBLAST, Sound, LoadingThread)  \
    X(SOUND_POWERUP_FLIPPERS, Sound, LoadingThread)    \
    X(SOUND_POWERUP_SPOOKYBALL, Sound, LoadingThread)  \
    X(SOUND_POWERUP_FLOWERPOWER, Sound, LoadingThread) \
    X(SOUND_POWERUP_LUCKYSPIN, Sound, LoadingThread)   \
    X(SOUND_POWERUP_FIREBALL, Sound, LoadingThread)    \
    X(SOUND_POWERUP_ZEN, Sound, LoadingThread)         \
    X(SOUND_GONG, Sound, LoadingThread)                \
    /* Interface */                                    \
    X(IMAGE_INT_BALL, Image, Interface)                \
    X(IMAGE_INT_BALLBACK, Image, Interface)            \
    X(IMAGE_INT_BUTTONCOVER, Image, Interface)         \
    X(IMAGE_INT_CANNON, Image, Interface)              \
    X(IMAGE_INT_CANNONCOVER, Image, Interface)         \
    X(IMAGE_INT_PLUNGER, Image, Interface)             \
    X(IMAGE_INT_BALLGLASS, Image, Interface)           \
    X(IMAGE_INT_FEVERMETER, Image, Interface)          \
    X(IMAGE_INT_FEVERMETERTOP, Image, Interface)       \
    X(IMAGE_INT_FEVERMETERBOTTOM, Image, Interface)    \
    X(IMAGE_INT_FEVERRAILING, Image, Interface)        \
    X(IMAGE_INT_FEVERBARS, Image, Interface)           \
    X(IMAGE_INT_FEVERBARLITES, Image, Interface)       \
    X(IMAGE_INT_COUNTER, Image, Interface)             \
    X(IMAGE_INT_FREEBALLMETER, Image, Interface)       \
    X(IMAGE_INT_FREEBALLMETERTOP, Image, Interface)    \
    X(IMAGE_INT_BACKSHADOW, Image, Interface)          \
    X(IMAGE_INT_FEVERGLOW, Image, Interface)           \
    X(IMAGE_INT_FEVERGLOW1, Image, Interface)          \
    X(IMAGE_INT_FEVERGLOW2, Image, Interface)          \
    X(IMAGE_INT_FEVERGLOW3, Image, Interface)          \
    X(IMAGE_INT_SCOREHILIGHT, Image, Interface)        \
    X(IMAGE_INT_BALLOMASKBL, Image, Interface)         \
    X(IMAGE_INT_BALLOMASKBR, Image, Interface)         \
    X(IMAGE_INT_BALLOMASKTL, Image, Interface)         \
    X(IMAGE_INT_BALLOMASKTR, Image, Interface)         \
    X(IMAGE_INT_FBCENTERDISC, Image, Interface)        \
    X(IMAGE_INT_FBGLOW, Image, Interface)              \
    X(IMAGE_INT_FBFREEBALL, Image, Interface)          \
    X(IMAGE_INT_FBLIGHTUP, Image, Interface)           \
    X(IMAGE_INT_FBPOINTS, Image, Interface)            \
    /* IP */                                           \
    X(IMAGE_IP_B, Image, IP)                           \
    X(IMAGE_IP_BLC, Image, IP)                         \
    X(IMAGE_IP_BRC, Image, IP)                         \
    X(IMAGE_IP_L1, Image, IP)                          \
    X(IMAGE_IP_L2, Image, IP)                          \
    X(IMAGE_IP_R1, Image, IP)                          \
    X(IMAGE_IP_R2, Image, IP)                          \
    X(IMAGE_IP_TL1, Image, IP)                         \
    X(IMAGE_IP_TL2, Image, IP)                         \
    X(IMAGE_IP_TR1, Image, IP)                         \
    X(IMAGE_IP_TR2, Image, IP)                         \
    X(IMAGE_IP_TLC, Image, IP)                         \
    X(IMAGE_IP_TRC, Image, IP)                         \
    X(IMAGE_IP_SEAMS, Image, IP)                       \
    X(IMAGE_IP_SHOOTERBACK, Image, IP)                 \
    X(IMAGE_IP_SHOOTER, Image, IP)                     \
    X(IMAGE_IP_BALLOTRON, Image, IP)                   \
    X(IMAGE_IP_FEVERMETER, Image, IP)                  \
    X(IMAGE_IP_LWINDOW, Image, IP)                     \
    X(IMAGE_IP_RWINDOW, Image, IP)                     \
    X(IMAGE_IP_SHOOTERORB, Image, IP)                  \
    X(IMAGE_IP_POWERUPBANNER, Image, IP)               \
    X(IMAGE_IP_ORBGLOW, Image, IP)                     \
    /* MainMenu */                                     \
    X(IMAGE_MM_RIGHT, Image, MainMenu)                 \
    X(IMAGE_MM_TOP, Image, MainMenu)                   \
    X(IMAGE_MM_LEFT, Image, MainMenu)                  \
    X(IMAGE_MM_BOTTOM, Image, MainMenu)                \
    X(IMAGE_MM_FOREGROUND, Image, MainMenu)            \
    X(IMAGE_MM_BACKGROUND, Image, MainMenu)            \
    X(IMAGE_MM_HODAR, Image, MainMenu)                 \
    X(IMAGE_MM_BLANKSUN, Image, MainMenu)              \
    X(IMAGE_MM_SPEECHBUBBLE, Image, MainMenu)          \
    X(IMAGE_MM_CERTIFICATE, Image, MainMenu)           \
    X(IMAGE_MM_CERTIFICATEOK, Image, MainMenu)         \
    X(IMAGE_MM_APPROVEDSTAMP, Image, MainMenu)         \
    X(IMAGE_MM_TROPHIES, Image, MainMenu)              \
    X(IMAGE_MM_ADVENTURE, Image, MainMenu)             \
    X(IMAGE_MM_SOLO, Image, MainMenu)                  \
    X(IMAGE_MM_DUEL, Image, MainMenu)                  \
    X(IMAGE_MM_CHALLENGE, Image, MainMenu)             \
    /* LevelSelect */                                  \
    X(IMAGE_LS_LEVELSCREEN, Image, LevelSelect)        \
    X(IMAGE_LS_LEVELSCREENLEFT, Image, LevelSelect)    \
    X(IMAGE_LS_LEVELSCREENRIGHT, Image, LevelSelect)   \
    X(IMAGE_LS_LEVELSELECTOR, Image, LevelSelect)      \
    X(IMAGE_LS_BACKBUTTON, Image, LevelSelect)         \
    X(IMAGE_LS_NEXTBUTTON, Image, LevelSelect)         \
    X(IMAGE_LS_MAINMENUBUTTON, Image, LevelSelect)     \
    X(IMAGE_LS_RANDOMBUTTON, Image, LevelSelect)       \
    X(IMAGE_LS_LOCK, Image, LevelSelect)               \
    X(IMAGE_LS_CHALLENGEBADGE, Image, LevelSelect)     \
    X(IMAGE_LS_RANDOMLEVEL, Image, LevelSelect)        \
    X(IMAGE_LS_TINYBLUERIBBON, Image, LevelSelect)     \
    /* Help */                                         \
    X(IMAGE_HELP_SCREEN, Image, Help)                  \
    X(IMAGE_HELP_MODES, Image, Help)                   \
    X(IMAGE_HELP_BUTTONOVERLAY, Image, Help)           \
    X(IMAGE_HELP_ICONS, Image, Help)                   \
    /* Game */                                         \
    X(IMAGE_HAT, Image, Game)                          \
    X(IMAGE_MAGICHAT, Image, Game)                     \
    X(IMAGE_SPARKLE, Image, Game)                      \
    X(IMAGE_SPARKLE_BIG, Image, Game)                  \
    X(IMAGE_SPARKLE_GOAL, Image, Game)                 \
    X(IMAGE_STREAK, Image, Game)                       \
    X(IMAGE_FLOWER, Image, Game)                       \
    X(IMAGE_POWERUPICON, Image, Game)                  \
    X(IMAGE_SCOREICON, Image, Game)                    \
    X(IMAGE_BONUSHALO, Image, Game)                    \
    X(IMAGE_BONUSGLOW, Image, Game)                    \
    X(IMAGE_BONUS5000, Image, Game)                    \
    X(IMAGE_BONUS10000, Image, Game)                   \
    X(IMAGE_BONUS25000, Image, Game)                   \
    X(IMAGE_BONUS50000, Image, Game)                   \
    X(IMAGE_BONUS100000, Image, Game)                  \
    X(IMAGE_BONUS5000LIGHT, Image, Game)               \
    X(IMAGE_BONUS10000LIGHT, Image, Game)              \
    X(IMAGE_BONUS25000LIGHT, Image, Game)              \
    X(IMAGE_BONUS50000LIGHT, Image, Game)              \
    X(IMAGE_BONUS100000LIGHT, Image, Game)             \
    X(IMAGE_BALL, Image, Game)                         \
    X(IMAGE_GUIDERECT, Image, Game)                    \
    X(IMAGE_GUIDEARROW, Image, Game)                   \
    X(IMAGE_GUIDEPOINT, Image, Game)                   \
    X(IMAGE_GUIDEHIT, Image, Game)                     \
    X(IMAGE_BRICK, Image, Game)                        \
    X(IMAGE_BRICKCB, Image, Game)                      \
    X(IMAGE_BALLPEG, Image, Game)                      \
    X(IMAGE_BALLPEGCB, Image, Game)                    \
    X(IMAGE_BALLSHADOW, Image, Game)                   \
    X(IMAGE_PEGSHADOW, Image, Game)                    \
    X(IMAGE_BIGBALLSHADOW, Image, Game)                \
    X(IMAGE_BIGBALL, Image, Game)                      \
    X(IMAGE_DEFINNERPEG, Image, Game)                  \
    X(IMAGE_DEFOUTERPEG, Image, Game)                  \
    X(IMAGE_CIRCLE, Image, Game)                       \
    X(IMAGE_FIREBALLFIRE, Image, Game)                 \
    X(IMAGE_FIREBALL, Image, Game)                     \
    X(IMAGE_COINHEADS, Image, Game)                    \
    X(IMAGE_COINTAILS, Image, Game)                    \
    X(IMAGE_COINHILIGHT, Image, Game)                  \
    X(IMAGE_BUBBLES, Image, Game)                      \
    X(IMAGE_BRICKGLOW, Image, Game)                    \
    X(IMAGE_PEGGLOW, Image, Game)                      \
    X(IMAGE_PYRAMIDRAY, Image, Game)                   \
    X(IMAGE_FEVERRAY, Image, Game)                     \
    X(IMAGE_FEVERGLOWSTAR, Image, Game)                \
    X(IMAGE_FEVERSTAR, Image, Game)                    \
    X(IMAGE_FEVERSPARK, Image, Game)                   \
    X(IMAGE_FEVERTRAIL, Image, Game)                   \
    X(IMAGE_FEVERRAINBOW, Image, Game)                 \
    X(IMAGE_FEVERRAINBOW2, Image, Game)                \
    X(IMAGE_TIPARROW, Image, Game)                     \
    X(IMAGE_BLUERIBBON, Image, Game)                   \
    X(IMAGE_TINYBLUERIBBON, Image, Game)               \
    X(IMAGE_MASTERBADGE, Image, Game)                  \
    X(IMAGE_PAUSED, Image, Game)                       \
    X(IMAGE_FEVERFIRE, Image, Game)                    \
    X(IMAGE_EXTREMETEXT, Image, Game)                  \
    X(IMAGE_EXTREMEMASK, Image, Game)                  \
    X(IMAGE_FEVERTEXT, Image, Game)                    \
    X(IMAGE_FEVERMASK, Image, Game)                    \
    X(IMAGE_ULTRATEXT, Image, Game)                    \
    X(IMAGE_CATCHERGLOW, Image, Game)                  \
    X(IMAGE_RUSKO, Image, Game)                        \
    X(IMAGE_RUSKOSPEECH, Image, Game)                  \
    X(IMAGE_FEVERCAM, Image, Game)                     \
    X(IMAGE_XFEVEROLD, Image, Game)                    \
    X(IMAGE_XFEVERMASKOLD, Image, Game)                \
    X(IMAGE_XFEVERFIRE, Image, Game)                   \
    X(IMAGE_XFEVER, Image, Game)                       \
    X(IMAGE_XFEVERMASK, Image, Game)                   \
    X(IMAGE_PULSE_NORMAL, Image, Game)                 \
    X(IMAGE_PULSE_GOAL, Image, Game)                   \
    X(IMAGE_PULSE_SCORE, Image, Game)                  \
    X(IMAGE_PULSE_POWERUP, Image, Game)                \
    X(IMAGE_PULSE2_SCORE, Image, Game)                 \
    X(IMAGE_PULSE2_POWERUP, Image, Game)               \
    X(IMAGE_SPACEBURST, Image, Game)                   \
    X(IMAGE_SPACEBUBBLE, Image, Game)                  \
    X(IMAGE_SPACEHALO, Image, Game)                    \
    X(IMAGE_SPACESTAR, Image, Game)                    \
    /* Dialog */                                       \
    X(IMAGE_DLG_BOTTOMBAR, Image, Dialog)              \
    X(IMAGE_DLG_TOPBAR, Image, Dialog)                 \
    X(IMAGE_DLG_RANDOM, Image, Dialog)                 \
    X(IMAGE_DLG_BLUEFRAME, Image, Dialog)              \
    X(IMAGE_DLG_SELECTORFRAME, Image, Dialog)          \
    X(IMAGE_DLG_BUTTON1, Image, Dialog)                \
    X(IMAGE_DLG_BUTTON2, Image, Dialog)                \
    X(IMAGE_DLG_BUTTON3, Image, Dialog)                \
    X(IMAGE_DLG_BROWNBUTTON1, Image, Dialog)           \
    X(IMAGE_DLG_BROWNBUTTON2, Image, Dialog)           \
    X(IMAGE_DLG_GREENOK, Image, Dialog)                \
    X(IMAGE_DLG_POPUP, Image, Dialog)                  \
    X(IMAGE_DLG_TEXTBOX, Image, Dialog)                \
    X(IMAGE_DLG_HORZBAR, Image, Dialog)                \
    X(IMAGE_DLG_LJOINT, Image, Dialog)                 \
    X(IMAGE_DLG_EDITBUTTON, Image, Dialog)             \
    X(IMAGE_DLG_DIALOGBOX, Image, Dialog)              \
    X(IMAGE_DLG_SLIDER, Image, Dialog)                 \
    X(IMAGE_DLG_SLIDERHILIGHT, Image, Dialog)          \
    X(IMAGE_DLG_SLIDERORB, Image, Dialog)              \
    X(IMAGE_DLG_FRAME1, Image, Dialog)                 \
    X(IMAGE_DLG_FRAME2, Image, Dialog)                 \
    X(IMAGE_DLG_FRAME3, Image, Dialog)                 \
    X(IMAGE_DLG_SEGMENT, Image, Dialog)                \
    X(IMAGE_DLG_CONNECTOR, Image, Dialog)              \
    X(IMAGE_DLG_REPLAYTOP, Image, Dialog)              \
    X(IMAGE_DLG_REPLAYSEGMENT, Image, Dialog)          \
    X(IMAGE_DLG_STAGEBULLET, Image, Dialog)            \
    X(IMAGE_DLG_MASTERSTAGE, Image, Dialog)            \
    X(IMAGE_DLG_MASTERSTAGEPROGBAR, Image, Dialog)     \
    X(IMAGE_DLG_PLAYWIDGET1, Image, Dialog)            \
    X(IMAGE_DLG_PLAYWIDGET2, Image, Dialog)            \
    X(IMAGE_DLG_PLAYBUTTON1, Image, Dialog)            \
    X(IMAGE_DLG_PLAYBUTTON2, Image, Dialog)            \
    X(IMAGE_DLG_STAGEBAR, Image, Dialog)               \
    X(IMAGE_DLG_STAGEPROGRESSBAR, Image, Dialog)       \
    X(IMAGE_DLG_TEXTRECT, Image, Dialog)               \
    X(IMAGE_DLG_QUESTIONMARK, Image, Dialog)           \
    X(IMAGE_DLG_TIP, Image, Dialog)                    \
    X(IMAGE_DLG_PURPLEBUTTON, Image, Dialog)           \
    X(IMAGE_DLG_MENU, Image, Dialog)                   \
    X(IMAGE_DLG_INSTANTREPLAY, Image, Dialog)          \
    /* Character */                                    \
    X(IMAGE_CHR_CHARACTERS, Image, Character)          \
    X(IMAGE_CHR_CHARACTERSHADOWS, Image, Character)    \
    X(IMAGE_CHR_CHARACTER1, Image, Character)          \
    X(IMAGE_CHR_CHARACTER2, Image, Character)          \
    X(IMAGE_CHR_CHARACTER3, Image, Character)          \
    X(IMAGE_CHR_CHARACTER4, Image, Character)          \
    X(IMAGE_CHR_CHARACTER5, Image, Character)          \
    X(IMAGE_CHR_CHARACTER6, Image, Character)          \
    X(IMAGE_CHR_CHARACTER7, Image, Character)          \
    X(IMAGE_CHR_CHARACTER8, Image, Character)          \
    X(IMAGE_CHR_CHARACTER9, Image, Character)          \
    X(IMAGE_CHR_CHARACTER10, Image, Character)         \
    X(IMAGE_CHR_CHARACTER11, Image, Character)         \
    X(IMAGE_CHR_YINYANGEYE, Image, Character)          \
    /* LuckySpin */                                    \
    X(IMAGE_SPIN_SPINNER, Image, LuckySpin)            \
    X(IMAGE_SPIN_ARROW, Image, LuckySpin)              \
    X(IMAGE_SPIN_HATON, Image, LuckySpin)              \
    X(IMAGE_SPIN_EXTRAON, Image, LuckySpin)            \
    X(IMAGE_SPIN_TRIPLEON, Image, LuckySpin)           \
    X(IMAGE_SPIN_RANDOMON, Image, LuckySpin)           \
    X(IMAGE_SPIN_RANDOMTEXT, Image, LuckySpin)         \
    X(IMAGE_SPIN_RANDOMTEXTON, Image, LuckySpin)       \
    X(IMAGE_SPIN_RIMLIGHT, Image, LuckySpin)           \
    X(IMAGE_SPIN_RIMLIGHT2, Image, LuckySpin)          \
    /* Story */                                        \
    X(IMAGE_STORY_WIN, Image, Story)

// Unscoped, with int as its base, so an id passes without a cast to the functions that take an
// int, such as GetResourceById(IMAGE_BALL_ID). The _ID ending keeps the number apart from the
// variable of the same resource: IMAGE_BALL is the image pointer, IMAGE_BALL_ID is 192.
enum ResourceId : int {
// The comma belongs to the macro, so the expansion ends with one and RESOURCE_ID_MAX can follow it
// directly. Kind and group are taken and dropped, because the list hands every macro the same
// three arguments.
#define ZUBO_RESOURCE_ENUM(name, kind, group) name##_ID,
    // No enumerator gets an explicit value, so each is one more than the entry before it: the
    // first entry is 0, IMAGE_STORY_WIN_ID is 320 and RESOURCE_ID_MAX becomes 321. Removing or
    // reordering an entry silently renumbers those behind it, and stored boards and replays would
    // then name other resources.
    ZUBO_RESOURCE_LIST(ZUBO_RESOURCE_ENUM)
#undef ZUBO_RESOURCE_ENUM
        RESOURCE_ID_MAX
};

// One row per resource, built from constants alone, so the whole table exists at compile time and
// needs no initialisation at start-up. The rows below are filled by position: changing the order
// of these fields means changing ZUBO_RESOURCE_ROW with them.
struct ResourceEntry {
    // Equals the row's own index in kResourceTable, as enum and table expand the same list in the
    // same order: row 192 holds the id 192. A valid id can thus index the table without a search.
    int id;
    // The list name turned into text, without the _ID ending: "IMAGE_BALL", not "IMAGE_BALL_ID".
    // It points to a string literal, so it is never null in the table and nobody frees it.
    const char* name;
    // Tells which type the resource's variable has: Image means a MemoryImage*, Sound an int and
    // Font a Font*. Code that gets an untyped address from GetResourceVariable needs this to cast
    // it correctly.
    ResourceKind kind;
    // The group whose extraction fills the resource's variable. As an index into
    // kResourceGroupNames it needs a cast to int, since a scoped enum does not convert by itself.
    ResourceGroup group;
};

// Being inline, the table is a single object shared by all source files that include this header.
// Its length is left to the compiler, so that it follows the list and can be checked against the
// enum further down.
inline constexpr ResourceEntry kResourceTable[] = {
#define ZUBO_RESOURCE_ROW(name, kind, group) {name##_ID, #name, ResourceKind::kind, ResourceGroup::group},
    ZUBO_RESOURCE_LIST(ZUBO_RESOURCE_ROW)
#undef ZUBO_RESOURCE_ROW
};

// The table's size in bytes divided by that of one row, which gives 321. The cast makes it an int
// like the ids, so loops and range checks do not mix signed and unsigned numbers. Valid ids run
// from 0 to one less than this.
inline constexpr int kResourceCount = static_cast<int>(sizeof(kResourceTable) / sizeof(kResourceTable[0]));
// Holds as long as each list entry yields exactly one enumerator and one row. It would stop the
// build if one of the two macros emitted more or less, or if an explicit enumerator value shifted
// the end. It compares only the counts, not that each row's id matches its index.
static_assert(kResourceCount == RESOURCE_ID_MAX);

}  // namespace Tovi
