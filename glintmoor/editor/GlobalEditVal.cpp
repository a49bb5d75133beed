/*
 * Serves reads and writes of named editor settings from the fields of a LevelEditorWidget, which
 * it holds by plain pointer and must not outlive. ExchangeProperty compares the key with one name
 * after another and passes the matching field to an exchange helper of its base class, with the
 * mode telling a write from a read. A result of false means that nothing was exchanged, as for an
 * unknown key or a write to a count.
 */
#include "glintmoor/editor/GlobalEditVal.h"

#include <algorithm>
#include <cmath>

#include "glintmoor/editor/LevelEditorWidget.h"
#include "glintmoor/playfield/PhysObj.h"

namespace Tovi {

GlobalEditVal::GlobalEditVal(LevelEditorWidget* owner) : editor(owner) {}

GlobalEditVal::~GlobalEditVal() = default;

bool GlobalEditVal::ExchangeProperty(const std::string& key, int mode) {
    LevelEditorWidget& e = *editor;
    const bool setting = mode == kSetMode;
    if (key == "grid_x") return ExchangeInt(e.gridX);
    if (key == "grid_y") return ExchangeInt(e.gridY);
    if (key == "grid_width") return ExchangeIntClamped(e.gridWidth, 5, 100);
    if (key == "grid_height") return ExchangeIntClamped(e.gridHeight, 5, 100);
    if (key == "grid_zoom") return ExchangeFloatClamped(e.viewScale, 0.25f, 20.0f);
    if (key == "grid_size") {
        // One size step is five units for both sides: 2.5 gives trunc(12.5) = 12. NaN is replaced
        // first, because converting it to int would be undefined.
        if (setting) {
            const double size = std::trunc(ExchangedNumber() * 5);
            e.gridWidth = e.gridHeight = int(std::clamp(std::isnan(size) ? 5.0 : size, 5.0, 100.0));
            return true;
        }
        // A single size can describe only a square grid in whole steps: 15 by 15 reads as 3, 12 by
        // 12 reads as nothing.
        if (e.gridWidth != e.gridHeight || e.gridWidth % 5 != 0) return false;
        return SetExchangedNumber(e.gridWidth / 5);
    }
    if (key == "brickdef_radius") return ExchangeFloat(e.brickRadius);
    if (key == "brickdef_angle") return ExchangeFloat(e.brickAngle);
    if (key == "brickdef_leftangle") return ExchangeFloat(e.brickLeftAngle);
    if (key == "brickdef_rightangle") return ExchangeFloat(e.brickRightAngle);
    if (key == "brickdef_thickness") return ExchangeFloat(e.brickThickness);
    if (key == "brickdef_rotation") return ExchangeFloat(e.brickRotation);
    if (key == "brickdef_subdiv") return ExchangeInt(e.brickSubdiv);
    if (key == "brickdef_type") return ExchangeInt(e.brickType);
    if (key == "display_flags" || key == "select_flags") {
        const bool display = key == "display_flags";
        if (setting) {
            const int bits = int(int64_t(ExchangedNumber())) & 0xFFFF;
            if (display)
                e.SetDisplayFlags(bits);
            else
                e.SetSelectFlags(bits);
            return true;
        }
        return SetExchangedNumber((display ? e.displayMask : e.selectMask) & 0xFFFF);
    }
    if (EditValObj::KeyHasPrefix(key, "count_")) {
        int bits = 0;
        if (key == "count_pegs") bits = 0x1;
        if (key == "count_ballpegs") bits = 0x3;
        if (key == "count_brickpegs") bits = 0x5;
        if (bits == 0 || setting) return false;
        int count = 0;
        for (auto& obj : e.board->objects) {
            // Objects still being placed are already on the board and selected, so they are left
            // out.
            if (e.placing != 0 && e.IsSelected(obj.Get())) continue;
            if (obj->HasFilterFlags(bits)) ++count;
        }
        return SetExchangedNumber(count);
    }
    return false;
}

}  // namespace Tovi
