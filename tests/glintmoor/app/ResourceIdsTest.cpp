// The resource-id module: the fixed numbers, the lookups by number and the tuning names.
#include <gtest/gtest.h>

#include <string>

#include "glintmoor/app/ResourceIds.h"
#include "tovi/core/TuningConstantTable.h"

using namespace Tovi;

// An entry added in the middle of the list would move every id after it: one more before
// IMAGE_BALL would turn its 192 into 193, and a stored 192 would then mean another resource.
TEST(ResourceIds, NumbersStoredInSavedFilesNeverMove) {
    // Board states, replays and tuning defaults store these numbers.
    struct Case {
        int id;
        const char* name;
    } cases[] = {
        {0, "IMAGE_SCREENFRAMELEFT"},
        {12, "FONT_OVERLOAD16"},
        {13, "FONT_OVERLOAD16OUTLINE"},
        {22, "FONT_PLAIN"},
        {32, "FONT_OVERLOAD24"},
        {36, "FONT_OVERLOAD12OUTLINE"},
        {37, "FONT_OVERLOAD24OUTLINE"},
        {38, "FONT_OVERLOAD24GRAD1"},
        {39, "FONT_OVERLOAD24GRAD2"},
        {40, "FONT_PLAINOUTLINE"},
        {41, "FONT_SPEECHBUBBLE"},
        {47, "SOUND_LEVELDONE"},
        {73, "SOUND_POWERUP_GUIDE"},
        {82, "SOUND_POWERUP_ZEN"},
        {83, "SOUND_GONG"},
        {106, "IMAGE_INT_BALLOMASKBL"},
        {109, "IMAGE_INT_BALLOMASKTR"},
        {192, "IMAGE_BALL"},
        {298, "IMAGE_CHR_CHARACTER1"},
        {307, "IMAGE_CHR_CHARACTER10"},
        {320, "IMAGE_STORY_WIN"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetResourceIdName(c.id), c.name) << c.id;
    EXPECT_EQ(IMAGE_BALL_ID, 192);
    // One past the last id, 320, so it is also the number of resources.
    EXPECT_EQ(RESOURCE_ID_MAX, 321);

    // Groups are runs of consecutive ids, in the fixed group order.
    struct Range {
        ResourceGroup group;
        int first, last;
    } ranges[] = {
        {ResourceGroup::Init, 0, 14},           {ResourceGroup::Load, 15, 21},
        {ResourceGroup::LoadingThread, 22, 83}, {ResourceGroup::Interface, 84, 114},
        {ResourceGroup::IP, 115, 137},          {ResourceGroup::MainMenu, 138, 154},
        {ResourceGroup::LevelSelect, 155, 166}, {ResourceGroup::Help, 167, 170},
        {ResourceGroup::Game, 171, 253},        {ResourceGroup::Dialog, 254, 295},
        {ResourceGroup::Character, 296, 309},   {ResourceGroup::LuckySpin, 310, 319},
        {ResourceGroup::Story, 320, 320},
    };
    int counts[3] = {};
    for (const Range& r : ranges)
        for (int id = r.first; id <= r.last; ++id) {
            // The table is indexed by id directly, so each entry must stand at the position of its
            // own number.
            const ResourceEntry& e = kResourceTable[id];
            EXPECT_EQ(e.id, id);
            EXPECT_EQ(e.group, r.group) << e.name;
            // The kind is the name's prefix.
            const char* prefix[] = {"IMAGE_", "SOUND_", "FONT_"};
            // The kind's numeric value picks the prefix, so this array must follow the order of
            // the enum: image, sound, font.
            EXPECT_EQ(std::string(e.name).rfind(prefix[static_cast<int>(e.kind)], 0), 0u) << e.name;
            ++counts[static_cast<int>(e.kind)];
        }
    // The three counts add up to 321, the whole list: 256 + 42 + 23.
    EXPECT_EQ(counts[0], 256);
    EXPECT_EQ(counts[1], 42);
    EXPECT_EQ(counts[2], 23);
}

TEST(ResourceIds, NumbersOutsideTheListFindNothing) {
    // -1 and 321 lie just outside the two ends of the list; the others are far away.
    for (int id : {-1, 321, 100000, -100000}) {
        EXPECT_EQ(GetResourceIdName(id), "") << id;
        // A bad tuning value must not reach past the tables.
        EXPECT_EQ(GetResourceVariable(id), nullptr) << id;
        EXPECT_EQ(GetResourceById(id), nullptr) << id;
    }
    // The lookup gives the address of the id's variable, not the value held in it.
    EXPECT_EQ(GetResourceVariable(IMAGE_BALL_ID), static_cast<void*>(&IMAGE_BALL));
    EXPECT_EQ(GetResourceVariable(SOUND_GONG_ID), static_cast<void*>(&SOUND_GONG));
    EXPECT_EQ(GetResourceVariable(FONT_PLAIN_ID), static_cast<void*>(&FONT_PLAIN));
    // A sound's variable holds a number, which GetResourceById hands back in the form of a
    // pointer; casting it back must give the same 17. The variable is global, so it is put back to
    // 0 afterwards.
    SOUND_GONG = 17;
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(GetResourceById(SOUND_GONG_ID)), 17);
    SOUND_GONG = 0;
}

TEST(ResourceIds, TuningFilesNameIdsWithTheirSuffix) {
    // Puts the names into the shared table that Find searches below.
    RegisterResourceIds();
    struct Case {
        const char* name;
        int32_t value;
    } cases[] = {{"IMAGE_BALL_ID", 192},
                 {"IMAGE_SCREENFRAMELEFT_ID", 0},
                 {"SOUND_LEVELDONE_ID", 47},
                 {"FONT_SPEECHBUBBLE_ID", 41},
                 {"IMAGE_STORY_WIN_ID", 320}};
    for (const Case& c : cases) {
        // Starts at -1, which is no id, so a value left unwritten cannot pass for the valid id 0.
        int32_t value = -1;
        EXPECT_TRUE(TuningConstantTable::Instance().Find(c.name, value)) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    int32_t value = 0;
    // Without the suffix the name is that of the resource itself, which the table does not know.
    EXPECT_FALSE(TuningConstantTable::Instance().Find("IMAGE_BALL", value));
}
