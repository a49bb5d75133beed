/*
 * Checks that opening and closing the editor, stepping the view mode and Reset keep the shared
 * state consistent.
 */
#include "glintmoor/playfield/PlayFieldState.h"

#include <gtest/gtest.h>

using namespace Tovi;

TEST(PlayFieldStateTest, EditorSeamsAndReset) {
    PlayFieldState& state = GetPlayFieldState();
    state.Reset();
    state.gravity = 0.08f;
    state.OpenEditor();
    // A second open must not store the zeroed gravity as the value to restore, or closing would
    // give 0 instead of 0.08.
    state.OpenEditor();
    EXPECT_EQ(state.gravity, 0);
    EXPECT_TRUE(state.editorOpen);
    state.CloseEditor();
    state.CloseEditor();
    EXPECT_EQ(state.gravity, 0.08f);
    EXPECT_FALSE(state.editorOpen);

    for (int expected : {1, 2, 0, 1}) {
        state.StepShapeViewMode();
        EXPECT_EQ(state.shapeViewMode, expected);
    }
    state.NextObjectNumber();
    state.pointEditMode = 2;
    state.Reset();
    EXPECT_EQ(state.shapeViewMode, 0);
    EXPECT_EQ(state.pointEditMode, 0);
    EXPECT_EQ(state.gravity, 0.05f);
    EXPECT_EQ(state.NextObjectNumber(), 1);
}
