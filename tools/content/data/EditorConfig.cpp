/*
 * Supplies the level editor's property panel description as one fixed text. The text is tied
 * together by names: a Choice block lists the values on offer, a key line gives a property its
 * kind and may name a Choice, and a Group row puts a label on a key. In the text the choice lists
 * come first, then the key lines, then the groups, with the keyboard help as a last Choice block.
 * Renaming a key or a list therefore means changing the lines that refer to it as well, and the
 * C++ compiler checks none of these links.
 */
#include "tools/content/data/EditorConfig.h"

namespace Content {

// Takes no input and builds a new string with the same content on each call. To add a property,
// give it a key line and a row in a Group; a key line alone puts it on no panel. Groups here keep
// to eight rows, so larger sets are split: the fourteen mover keys fill Mover with eight and Mover
// Pauses with six. A key may sit in more than one group, as poly_width and poly_height do in
// Polygon and Hole. The keys marked global are those of the last three groups, Grid, Brick
// Defaults and Counts.
std::string LevelEditorConfig() {
    // The raw literal ends at the first closing parenthesis directly followed by a double quote,
    // so the text must not contain that pair; backslashes, line breaks and runs of spaces are kept
    // as typed. Choice rows carry their own numbers, not their positions: mover_type goes from 9
    // to 11, and physobj_align adds 0, 16 or 32 for the row to 0, 1 or 2 for the column, so right
    // middle is 16 + 2 = 18. Since a semicolon ends a value, the keyboard help spells that key out
    // as a word.
    return R"(// Zubo level editor: property panels (a value ends at the line's end or a semicolon). Types first (kind: key[, local|global][, choice list]),
// then the choice lists they name, then the groups a panel pages through (at most eight rows).

Choice peg_type {
    Val: 0, none
    Val: 1, blue
    Val: 2, orange
    Val: 3, purple
    Val: 4, green
}
Choice mover_type {
    Val: 0, still
    Sep: 8
    Val: 1, up and down
    Val: 2, side to side
    Val: 3, ellipse
    Val: 4, figure eight lying
    Val: 5, figure eight standing
    Val: 6, swing across
    Val: 7, swing down
    Sep: 8
    Val: 8, turn
    Val: 9, rock
    SepName: -- sliding --
    Val: 11, slide up
    Val: 12, slide across
    Val: 13, ellipse turning along
}
Choice physobj_align {
    Val1: 0, left top
    Val1: 1, centre top
    Val1: 2, right top
    Val1: 16, left middle
    Val1: 17, centre
    Val1: 18, right middle
    Val1: 32, left bottom
    Val1: 33, centre bottom
    Val1: 34, right bottom
}
Choice poly_normaldir {
    Val: -1, inward
    Val: 0, both
    Val: 1, outward
}
Choice physobj_id {
    Vals: fever, bonus, freeball, bumperhole, freeballcover
}
Choice colours {
    Val1: FFFFFF, white
    Val1: 000000, black
    Val1: 0000FF, blue
    Val1: FF8000, orange
    Val1: 00C000, green
    Val1: 8000C0, purple
    Val1: 808080, grey
}

num: physobj_xpos
num: physobj_ypos
num: physobj_align, local, physobj_align
bool: physobj_collidable
bool: physobj_visible
bool: physobj_moving
bool: physobj_background
bool: physobj_foreground
bool: physobj_foreground2
bool: physobj_baseobj
bool: physobj_ballstopreset
bool: physobj_drawsort
bool: physobj_drawfloat
num: physobj_bouncy
num: physobj_rolly
num: physobj_maxbouncevel
hex6: physobj_solidcolor, local, colours
hex6: physobj_outlinecolor, local, colours
num: physobj_sound
num: physobj_subid
hex2: physobj_flipperflags
string: physobj_id, local, physobj_id
string: physobj_logic
string: physobj_image
num: physobj_imagedx
num: physobj_imagedy
num: physobj_imagerot

num: peg_type, local, peg_type
bool: peg_variable
bool: peg_crumble

num: mover_type, local, mover_type
num: mover_time
num: mover_offset
num: mover_radius
num: mover_radius2
num: mover_phase
num: mover_rotation
num: mover_moverotation
num: mover_maxangle
num: mover_pause1
num: mover_phase1
num: mover_pause2
num: mover_phase2
num: mover_postdelayphase

num: ball_radius

num: poly_rotation
num: poly_scale
num: poly_width
num: poly_height
num: poly_normaldir, local, poly_normaldir
bool: poly_convex
bool: poly_imagetile
bool: poly_imagemirror
num: poly_growtype

num: brick_radius
num: brick_angle
num: brick_leftangle
num: brick_rightangle
num: brick_thickness
num: brick_rotation
num: brick_subdiv
num: brick_type
num: brick_anchor
bool: brick_texflip

bool: hole_circular
num: hole_outdelay
num: hole_score

num: grid_x, global
num: grid_y, global
num: grid_width, global
num: grid_height, global
num: grid_size, global
num: grid_zoom, global
num: brickdef_radius, global
num: brickdef_angle, global
num: brickdef_leftangle, global
num: brickdef_rightangle, global
num: brickdef_thickness, global
num: brickdef_rotation, global
num: brickdef_subdiv, global
num: brickdef_type, global
hex4: display_flags, global
hex4: select_flags, global
num: count_pegs, global
num: count_ballpegs, global
num: count_brickpegs, global

Group Position {
    Val: X, physobj_xpos
    Val: Y, physobj_ypos
    Val: Align, physobj_align
    Val: Collide, physobj_collidable
    Val: Visible, physobj_visible
    Val: Moving, physobj_moving
    Val: Back, physobj_background
    Val: Base, physobj_baseobj
}
Group Peg {
    Val: Peg Type, peg_type
    Val: Variable, peg_variable
    Val: Crumble, peg_crumble
    Val: Radius, ball_radius
    Val: Bouncy, physobj_bouncy
    Val: Rolly, physobj_rolly
    Val: Max Bounce, physobj_maxbouncevel
    Val: Sound, physobj_sound
}
Group Look {
    Val: Solid, physobj_solidcolor
    Val: Outline, physobj_outlinecolor
    Val: Image, physobj_image
    Val: Image dx, physobj_imagedx
    Val: Image dy, physobj_imagedy
    Val: Image rot, physobj_imagerot
    Val: Front, physobj_foreground
    Val: Front 2, physobj_foreground2
}
Group Identity {
    Val: Id, physobj_id
    Val: Sub Id, physobj_subid
    Val: Logic, physobj_logic
    Val: Flippers, physobj_flipperflags
    Val: Stop Reset, physobj_ballstopreset
    Val: Draw Sort, physobj_drawsort
    Val: Draw Float, physobj_drawfloat
}
Group Mover {
    Val: Type, mover_type
    Val: Time, mover_time
    Val: Offset, mover_offset
    Val: Radius, mover_radius
    Val: Radius 2, mover_radius2
    Val: Phase, mover_phase
    Val: Rotation, mover_rotation
    Val: Turn, mover_moverotation
}
Group Mover Pauses {
    Val: Max Angle, mover_maxangle
    Val: Pause 1, mover_pause1
    Val: Phase 1, mover_phase1
    Val: Pause 2, mover_pause2
    Val: Phase 2, mover_phase2
    Val: After, mover_postdelayphase
}
Group Polygon {
    Val: Rotation, poly_rotation
    Val: Scale, poly_scale
    Val: Width, poly_width
    Val: Height, poly_height
    Val: Normal, poly_normaldir
    Val: Convex, poly_convex
    Val: Tile, poly_imagetile
    Val: Mirror, poly_imagemirror
}
Group Brick {
    Val: Radius, brick_radius
    Val: Angle, brick_angle
    Val: Left, brick_leftangle
    Val: Right, brick_rightangle
    Val: Thick, brick_thickness
    Val: Rotation, brick_rotation
    Val: Subdiv, brick_subdiv
    Val: Type, brick_type
}
Group Brick Ends {
    Val: Anchor, brick_anchor
    Val: Tex Flip, brick_texflip
    Val: Grow, poly_growtype
}
Group Hole {
    Val: Circular, hole_circular
    Val: Out Delay, hole_outdelay
    Val: Score, hole_score
    Val: Width, poly_width
    Val: Height, poly_height
}
Group Grid {
    Val: Grid X, grid_x
    Val: Grid Y, grid_y
    Val: Width, grid_width
    Val: Height, grid_height
    Val: Size, grid_size
    Val: Zoom, grid_zoom
    Val: Show, display_flags
    Val: Pick, select_flags
}
Group Brick Defaults {
    Val: Radius, brickdef_radius
    Val: Angle, brickdef_angle
    Val: Left, brickdef_leftangle
    Val: Right, brickdef_rightangle
    Val: Thick, brickdef_thickness
    Val: Rotation, brickdef_rotation
    Val: Subdiv, brickdef_subdiv
    Val: Type, brickdef_type
}
Group Counts {
    Val: Pegs, count_pegs
    Val: Round, count_ballpegs
    Val: Bricks, count_brickpegs
}

Choice help_keyboard {
    SepName: -- mouse --
    Val1: x, click: select, Shift+click add, Ctrl+click toggle
    Val1: x, drag empty space: rubber band
    Val1: x, right click: choices of the focused field
    Val1: x, wheel: next placing kind (single selection: next object)
    SepName: -- objects --
    Val1: x, l  line (again: chain)      p  polygon point
    Val1: x, b/B  brick (B drags)        v/V  brick, other curve
    Val1: x, q/Q  ring of bricks, with/without movers
    Val1: x, I  image object             i  image drag
    Val1: x, f/F  mirror top-bottom      r/R  mirror left-right
    Val1: x, e  snap bricks   n  brick defaults   P  reverse polygon
    Val1: x, h/H  link/unlink hole       j/J  ride on/off mover
    Val1: x, m/M  show/hide paths        Ctrl+M  hide all paths
    Val1: x, =  distribute phase         c  copy group to selection
    SepName: -- editing --
    Val1: x, Ctrl+C/X/V  copy, cut, paste   Ctrl+Z  undo
    Val1: x, Ctrl+0..9  store buffer     0..9  place buffer
    Val1: x, Delete  delete              Escape  stop
    Val1: x, Alt+arrows  nudge (Ctrl 5, Shift 20, both 50)
    Val1: x, z/Z  to end/start           Alt+Z  next to current
    Val1: x, d/D  drag/centre handles    k  order mode
    SepName: -- view --
    Val1: x, arrows  scroll   + -  zoom   g  grid   u/U  view mode
    Val1: x, o  draw style   ,  outlines   .  handles   space  pause
    Val1: x, s  single selection   semicolon  multi place   t  reset movers
    Val1: x, Ctrl+A  more panels (Shift: fewer)   Ctrl+PgUp/PgDn  group
    Val1: x, Ctrl+D  launcher overlay    Ctrl+O  reload the pictures
    SepName: -- files --
    Val1: x, a  autosave now             Ctrl+S  save as    Ctrl+L  open
    Val1: x, Ctrl+Shift+L  next level file in the levels folder
    Val1: x, Ctrl+R  older autosave (Shift: newer)   Ctrl+N  clear
    Val1: x, Ctrl+E  close editor        Alt+E  load edited level
    Val1: x, ?  this list
}
)";
}

}  // namespace Content
